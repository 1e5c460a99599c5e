#pragma once
// One print job of the analysis report, laid out page by page onto recorded pages: the
// page state, the two kinds of line break, the first-page header, the sections in their
// fixed order and the abort rule. Nothing reaches a printer from here; the caller prints
// the recorded pages once the job has run to its end, so an aborted job sends nothing.

#include <string>
#include <string_view>

#include "display/printoptions.h"
#include "charts/chartcanvas.h"
#include "charts/chartkind.h"
#include "report/printlayout.h"
#include "report/recordedpages.h"
#include "report/reportcontent.h"

namespace olva {

// The printer's page in device units and its horizontal resolution.
struct ReportPage {
    int width = 0;
    int height = 0;
    int dpi = 600;
};

// The abort window "打印" and the window events while a job runs.
class PrintJobView {
public:
    virtual ~PrintJobView() = default;
    virtual void ShowAbortWindow() = 0;
    virtual void HideAbortWindow() = 0;
    // Lets pending window events run, the abort button's among them.
    virtual void ProcessEvents() = 0;
    // The abort button "打印中断" was pressed.
    virtual bool AbortRequested() const = 0;
};

// No window and no events: olva-cli and tests.
class NoPrintJobView final : public PrintJobView {
public:
    void ShowAbortWindow() override {}
    void HideAbortWindow() override {}
    void ProcessEvents() override {}
    bool AbortRequested() const override { return false; }
};

// The hidden text boxes that break the text pages into lines: 700 and 600 pixels of a
// 96-dpi screen.
inline constexpr int kTextBoxPixels = 700;
inline constexpr int kNarrowTextBoxPixels = 600;

// The width in device units of a text box `pixels` wide on the screen, on `page`: scaled
// from 96 dpi to the printer and kept inside the usable width, so that no line runs past
// the page.
int TextBoxWidth(int pixels, const ReportPage& page);
// The font the text pages are broken into lines with, at the report font size.
Font TextPageFont(double size);

class ReportJob {
public:
    ReportJob(const ReportContent& content, const PrintOptions& options, ReportPage page,
              TextMeasure& measure, PrintJobView& view);

    // Lays the whole report out; false when the job was aborted (its pages are then not
    // to be printed).
    bool Run();
    // Aborts the job: no further section, line or page is drawn.
    void Abort() { aborted_ = true; }
    bool Aborted() const { return aborted_; }

    // "Olva Analysis Report_" and the subject number with blanks trimmed.
    const std::string& Title() const { return title_; }
    const RecordedPages& Pages() const { return pages_; }
    const PrintLayout& Layout() const { return layout_; }

private:
    // Page state.
    int Mm(double millimetres) const;
    void PumpEvents();
    void LineBreak(int kind);
    void NewPage();
    void WritePageNumber(const std::string& prefix);
    // Every pen, brush and font goes through the monochrome conversion in monochrome mode.
    ChartCanvas& Canvas();
    void UseFont(double size, Rgb colour, bool bold = false, const char* name = "Tahoma");
    void Text(int x, int y, const std::string& text);
    // A text shortened with "…" to fit `width` device units.
    std::string Fitted(const std::string& text, int width);
    std::string ShortDate(double value) const;
    std::string LongTime(double value) const;

    // Sections of this file's siblings.
    void PrintHeader();
    void PrintSubjectBlock();
    void PrintValueTable();
    void PrintChart(ChartChoice choice);
    void PrintIndexPage();

    // Text pages.
    void TextLine(const std::string& text, Rgb colour);
    void SectionStart(std::string_view title);
    void EntryHeading(int n, std::string_view text, Rgb colour);
    std::vector<std::string> Wrapped(const std::vector<std::string>& paragraphs, int pixels);
    void PrintAssessmentSection();
    void PrintTreatmentRecord();
    void PrintPrescriptionSection();
    void PrintDietSection();
    void PrintProgrammeSection();

    const ReportContent& content_;
    PrintOptions options_;
    ReportPage page_;
    PrintJobView& view_;
    RecordedPages pages_;
    MonochromeCanvas grey_;
    PrintLayout layout_;
    std::string title_;
    int pageNumber_ = 1;
    bool aborted_ = false;
};

}  // namespace olva
