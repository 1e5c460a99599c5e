#include "history/historyprint.h"

#include <algorithm>
#include <array>

#include "display/analysisdisplay.h"
#include "charts/papertext.h"
#include "charts/chartframe.h"
#include "charts/colour.h"
#include "history/historysession.h"
#include "records/subjectrecord.h"
#include "report/pagejob.h"
#include "report/reportcontent.h"

namespace olva::history {
namespace {

class Job : public PageJob {
public:
    Job(RecordedPages& pages, const ReportPage& page, const HistoryPrintHeader& header,
        PrintJobView& view)
        : PageJob(pages, page, header.fontName, header.format, view), header_(header) {}

    // A text shortened with "…" to fit `width` device units.
    std::string Fitted(const std::string& text, int width) {
        if (pages_.TextWidth(text) <= width) return text;
        std::string s = text;
        while (!s.empty() && pages_.TextWidth(s + "…") > width) {
            // Drop one whole UTF-8 character.
            std::size_t cut = s.size() - 1;
            while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80) --cut;
            s.erase(cut);
        }
        return s + "…";
    }
    void Centred(const std::string& text) {
        const std::string t = Fitted(text, w - Mm(20));
        Text(w / 2 - pages_.TextWidth(t) / 2, t);
    }

    // The report header of the settings, the page's title and print time, and the rule.
    void Header(const std::string& pageTitle) {
        y = Mm(10);
        const std::string own = records::TrimBlanks(header_.reportTitle);
        UseFont(14, colours::kBlack);
        Centred(own.empty() ? std::string(kFallbackReportTitle) : header_.reportTitle);
        y += Mm(4) + lh;
        UseFont(12, colours::kBlue);
        for (const std::string* line : {&header_.organisationLine1, &header_.organisationLine2}) {
            Centred(*line);
            y += lh;
        }
        y += Mm(2);
        UseFont(12, colours::kBlack, true);
        Text(Mm(10), pageTitle);
        UseFont(10, colours::kBlack);
        const std::string printed =
            "打印时间: " + ShortDate(header_.printedAt) + " " + LongTime(header_.printedAt);
        Text(w - Mm(10) - pages_.TextWidth(printed), printed);
        y += lh + Mm(1);
        pages_.SetPen(Pen{colours::kBlack, Mm(1) / 5, PenStyle::kSolid});
        pages_.MoveTo(Mm(10), y);
        pages_.LineTo(w - Mm(2), y);
        y += Mm(3);
    }

    // Number, name, sex and birth date; address and telephone; the visits and their span.
    void SubjectBlock(const SubjectHistory& h) {
        const records::SubjectRecord& s = h.subject;
        auto field = [&](double fromMm, double toMm, const std::string& text) {
            pages_.TextOut(Mm(fromMm), y, Fitted(text, Mm(toMm - fromMm) - Mm(2)));
        };
        const double right = static_cast<double>(w) * 25.4 / page_.dpi;
        UseFont(10, colours::kBlack);
        field(10, 60, "编号:  " + records::TrimBlanks(s.CustNo));
        field(60, 115, "姓名:  " + records::TrimBlanks(s.Name));
        const std::string label = "性别:  ";
        Text(Mm(115), label);
        UseFont(10, s.Sex ? colours::kGreen : colours::kRed);
        Text(Mm(115) + pages_.TextWidth(label), s.Sex ? "男 性" : "女 性");
        UseFont(10, colours::kBlack);
        field(150, right, "生日:  " + (HasBirthDate(s.DBirth) ? ShortDate(s.DBirth) : "N.A."));
        y += lh;
        field(10, 115, "地址:  " + records::TrimBlanks(s.Addr));
        field(115, right, "电话:  " + records::TrimBlanks(s.Tel));
        y += lh;
        std::string visits = "完整测量:  " + std::to_string(h.visits.size()) + " 次";
        if (!h.visits.empty()) {
            visits += "  (" + ShortDate(h.visits.front().record.MeDate) + " 至 " +
                      ShortDate(h.visits.back().record.MeDate) + ")";
        }
        field(10, right, visits);
        y += lh + Mm(3);
    }

    // The chart's box from here down to 12 mm above the page bottom.
    HistoryChartBox ChartBox() const {
        HistoryChartBox box;
        box.x = Mm(10);
        box.y = y;
        box.width = w - Mm(12);
        box.height = std::max(Mm(40), page_.height - Mm(12) - y);
        box.unit = page_.dpi / 96.0;
        box.fontPointSize = 9;
        return box;
    }

    // The table of every visit as the window lists it, its head repeated on each page.
    // Returns false when the job was aborted.
    bool Table(const SubjectHistory& h, HistoryFigure changeFigure, const std::string& pageTitle) {
        static constexpr double kWidthsMm[kHistoryColumnCount] = {24, 20, 17, 15, 15, 15,
                                                                  15, 15, 18, 17, 17};
        double sum = 0;
        for (double mm : kWidthsMm) sum += mm;
        const double scale = std::min(1.0, (w - Mm(20)) / static_cast<double>(Mm(sum)));
        std::array<int, kHistoryColumnCount + 1> x{};
        x[0] = Mm(10);
        for (int c = 0; c < kHistoryColumnCount; ++c) {
            x[c + 1] = x[c] + static_cast<int>(Mm(kWidthsMm[c]) * scale);
        }
        const int rowHeight = lh;
        const auto head = [&] {
            UseFont(9, colours::kBlack);
            Text(x[0], "较前次、较首次: " + std::string(InfoOf(changeFigure).name) +
                           "的变化，只与同一电位的测量比较");
            y += rowHeight;
            UseFont(9, colours::kBlack, true);
            for (int c = 0; c < kHistoryColumnCount; ++c) {
                Text(x[c], Fitted(HistoryColumnTitle(c), x[c + 1] - x[c] - Mm(1)));
            }
            y += rowHeight;
            pages_.SetPen(Pen{colours::kGrey, Mm(1) / 5, PenStyle::kSolid});
            pages_.MoveTo(x[0], y - Mm(0.5));
            pages_.LineTo(x[kHistoryColumnCount], y - Mm(0.5));
        };
        head();
        const records::DateTimeFormat& format = header_.format;
        for (int row = 0; row < static_cast<int>(h.visits.size()); ++row) {
            if (y + rowHeight > page_.height - Mm(12)) {
                if (Aborted()) return false;
                pages_.NewPage();
                Header(pageTitle);
                head();
            }
            for (int c = 0; c < kHistoryColumnCount; ++c) {
                const HistoryCell cell = VisitCell(h, row, c, changeFigure, format);
                // The yellow of a level reads on paper only in its darker shade.
                UseFont(9, PaperTextColour(cell.colour));
                Text(x[c], Fitted(cell.text, x[c + 1] - x[c] - Mm(1)));
            }
            y += rowHeight;
        }
        if (h.visits.empty()) {
            UseFont(9, colours::kBlack);
            Text(x[0], HistoryEmptyText(0));
        }
        return true;
    }

    const HistoryPrintHeader& header_;
};

}  // namespace

bool LayOutHistory(RecordedPages& pages, const ReportPage& page, const HistoryPrintInput& input,
                   const HistoryPrintHeader& header, PrintJobView& view) {
    static const SubjectHistory kNone;
    const SubjectHistory& history = input.history ? *input.history : kNone;
    view.ShowAbortWindow();
    Job job(pages, page, header, view);
    const bool done = [&] {
        if (job.Aborted()) return false;
        job.Header(std::string(kHistoryPageTitle) + " — 指标变化");
        job.SubjectBlock(history);
        DrawHistoryChart(pages, history, input.figures, job.ChartBox());
        if (job.Aborted()) return false;

        pages.NewPage();
        job.Header(std::string(kHistoryPageTitle) + " — 十二经络");
        job.SubjectBlock(history);
        DrawMeridianHistoryChart(pages, history, input.order, job.ChartBox());
        if (job.Aborted()) return false;

        pages.NewPage();
        const std::string tableTitle = std::string(kHistoryPageTitle) + " — 数据表";
        job.Header(tableTitle);
        job.SubjectBlock(history);
        if (!job.Table(history, input.changeFigure, tableTitle)) return false;
        return !job.Aborted();
    }();
    view.HideAbortWindow();
    return done;
}

std::string DefaultHistoryPdfName(const std::string& subjectNumber) {
    return "Olva 历次趋势_" + records::TrimBlanks(subjectNumber) + ".pdf";
}

}  // namespace olva::history
