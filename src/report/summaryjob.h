#pragma once
// The patient summary laid out onto one recorded page: the clinic header, the subject, the
// five assessments with their ranges and level marks, the meridians outside the normal
// range, the matching programmes, the change since the previous measurement and the
// disclaimer at the foot. Whatever the texts, it stays one page: a text too long for its
// place is shortened, and meridians beyond the room left are counted in one closing line.

#include <string>
#include <string_view>

#include "charts/chartcanvas.h"
#include "report/patientsummary.h"
#include "report/recordedpages.h"
#include "report/reportjob.h"

namespace olva {

class SummaryJob {
public:
    // `colour` false prints the monochrome conversion; the level marks still differ in shape.
    SummaryJob(const PatientSummary& summary, ReportPage page, TextMeasure& measure,
               PrintJobView& view, bool colour = true);

    // Lays the page out; false when the job was aborted (nothing is then to be printed).
    bool Run();

    // "Olva Patient Summary_" and the subject number with blanks trimmed.
    const std::string& Title() const { return title_; }
    const RecordedPages& Pages() const { return pages_; }
    // The top of the disclaimer's rule: everything else stays above it.
    int FooterTop() const { return footerTop_; }
    // The right edge of every text.
    int Right() const { return right_; }
    // How many out-of-range meridians were printed with their line.
    int MeridiansShown() const { return meridiansShown_; }

private:
    int Mm(double millimetres) const;
    ChartCanvas& Canvas();
    void UseFont(double size, Rgb colour, bool bold = false);
    int LineHeight(double size);
    void Text(int x, int y, const std::string& text);
    // A text shortened to end before `toX`.
    void TextTo(int x, int toX, int y, const std::string& text);
    void Centred(int y, const std::string& text);
    std::string ShortDate(double value) const;
    std::string LongTime(double value) const;
    // The lines of a text broken at `width`, at most `maxLines`, the last one shortened.
    std::vector<std::string> Lines(const std::string& text, double size, int width, int maxLines);

    void PrintHeader();
    void PrintSubject();
    void SectionHeading(std::string_view text);
    int SectionHeadingHeight();
    void PrintAssessments();
    void PrintLevelMark(int x, int y, int level, bool autonomic, Rgb colour);
    int ProgrammesHeight();
    void PrintMeridians(int limit);
    void PrintProgrammes();
    int PreviousHeight();
    void PrintPrevious();
    void PrintChange(int y, const std::string& label, double before, double now);
    void PrintFooter();

    const PatientSummary& summary_;
    ReportPage page_;
    PrintJobView& view_;
    RecordedPages pages_;
    MonochromeCanvas grey_;
    bool colour_;
    std::string title_;
    int w_ = 0;
    int left_ = 0;
    int right_ = 0;
    int footerTop_ = 0;
    int y_ = 0;
    int lh_ = 0;
    int meridiansShown_ = 0;
};

}  // namespace olva
