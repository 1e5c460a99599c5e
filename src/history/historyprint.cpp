#include "history/historyprint.h"

#include <algorithm>

#include "analysis/session/analysisdisplay.h"
#include "charts/chartframe.h"
#include "charts/colour.h"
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
        return !job.Aborted();
    }();
    view.HideAbortWindow();
    return done;
}

std::string DefaultHistoryPdfName(const std::string& subjectNumber) {
    return "Olva 历次趋势_" + records::TrimBlanks(subjectNumber) + ".pdf";
}

}  // namespace olva::history
