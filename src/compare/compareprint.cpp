#include "compare/compareprint.h"

#include "charts/chartformat.h"
#include "charts/colour.h"
#include "compare/comparetwotable.h"
#include "report/pagejob.h"

namespace olva::compare {

namespace {

// The page state of a comparison job and its few drawing helpers.
class Job : public PageJob {
public:
    Job(RecordedPages& pages, const ReportPage& page, const ComparePrintHeader& header,
        PrintJobView& view)
        : PageJob(pages, page, header.fontName, header.format, view), header_(header) {
        y = Mm(10);
    }

    int TextEnd(int x, const std::string& text) { return x + pages_.TextWidth(text); }
    void Centred(const std::string& text) { Text(w / 2 - pages_.TextWidth(text) / 2, text); }

    // Title, the two organisation lines, the print time and the rule.
    void Header(const char* title, int ruleWidth) {
        UseFont(14, colours::kBlack);
        Centred(title);
        y += Mm(4) + lh;
        UseFont(12, colours::kBlue);
        Centred(header_.organisationLine1);
        y += lh;
        Centred(header_.organisationLine2);
        y += Mm(3) + lh;
        UseFont(10, colours::kBlack);
        Text(Mm(10), "打印时间: " + ShortDate(header_.printedAt) + ", " +
                         LongTime(header_.printedAt));
        y += lh;
        pages_.SetPen(Pen{colours::kBlack, ruleWidth, PenStyle::kSolid});
        pages_.MoveTo(Mm(3), y);
        pages_.LineTo(w - Mm(2), y);
        y += lh;
    }

    // The two black lines of one record.
    void RecordLines(const std::string& number, const std::string& name,
                     const std::string& average, PotentialMode potential, double MeDate) {
        UseFont(10, colours::kBlack);
        Text(Mm(10), "编号:  " + number);
        Text(Mm(60), "姓名:  " + name);
        Text(Mm(115), "体能:  " + average);
        const std::string label = "测量电位:  ";
        Text(Mm(160), label);
        const int wordX = TextEnd(Mm(160), label);
        UseFont(10, PotentialColour(potential));
        Text(wordX, PotentialWord(potential));
        y += lh;
        UseFont(10, colours::kBlack);
        Text(Mm(10), "测量日期:  " + ShortDate(MeDate));
        Text(Mm(115), "测量时间:  " + LongTime(MeDate));
    }

    // A chart of the given height below top must end 5 mm above the page bottom; else it
    // goes to a new page, whose first line is 15 mm from the top.
    void KeepOnPage(int& top, int height, int topOffset) {
        if (top + height <= page_.height - Mm(5)) return;
        pages_.NewPage();
        y = Mm(15);
        top = y + topOffset;
    }

    const ComparePrintHeader& header_;
};

ChartParams PaperParams(const Job& job, const ChartFrame& frame, const std::string& fontName) {
    ChartParams params = PaperChartParams(frame, job.page_.dpi, false, 10, job.lh);
    params.fontName = fontName;
    return params;
}

}  // namespace

const char* PotentialWord(PotentialMode mode) {
    return mode == PotentialMode::kHigh ? "高电位" : "标准电位";
}

Rgb PotentialColour(PotentialMode mode) {
    return mode == PotentialMode::kHigh ? colours::kRed : colours::kGreen;
}

bool LayOutCompareTwo(RecordedPages& pages, const ReportPage& page,
                      const CompareTwoChartInput& input, const ComparePrintHeader& header,
                      PrintJobView& view) {
    view.ShowAbortWindow();
    Job job(pages, page, header, view);
    const bool done = [&] {
        if (job.Aborted()) return false;
        job.Header(kCompareTwoReportTitle, job.Mm(0.4));

        auto record = [&](const char* caption, const CompareRecord& r) {
            job.UseFont(10, colours::kBlue);
            job.Text(job.Mm(10), caption);
            job.y += job.Mm(3) + job.lh;
            job.RecordLines(r.number, r.name, FormatFixed(r.indices.Average, 3, 1), r.potential,
                            r.MeDate);
        };
        if (input.record1) record("1. 原始资料", *input.record1);
        if (input.record2) {
            job.y += job.Mm(6) + job.lh;
            record("2. 比对数据", *input.record2);
        }
        if (job.Aborted()) return false;

        job.y += job.Mm(10) + job.lh;
        ChartFrame frame;
        frame.left = job.Mm(30);
        frame.top = job.y + job.lh;
        frame.width = job.Mm(150);
        frame.height = job.Mm(160);
        job.KeepOnPage(frame.top, PrintedCompareTwoHeight(page.dpi, job.lh), job.lh);
        DrawCompareTwoChart(pages, input, PaperParams(job, frame, header.fontName));
        if (job.Aborted()) return false;

        // Under the chart, the table of both records' compensated values and their
        // difference.
        CompareTableBox table;
        table.x = job.Mm(10);
        table.width = job.w - job.Mm(14);
        table.fontPointSize = 7;
        table.fontName = header.fontName;
        int top = frame.top + PrintedCompareTwoHeight(page.dpi, job.lh) + job.Mm(8);
        const int caption = job.lh + job.Mm(2);
        job.KeepOnPage(top, caption + kCompareTableRows * CompareTableRowHeight(pages, table), 0);
        job.y = top;
        job.UseFont(10, colours::kBlue);
        job.Text(job.Mm(10), "3. 补偿后数据比较");
        table.y = top + caption;
        DrawCompareTwoTable(pages, input, table,
                            [&job](double date) { return job.ShortDate(date); });
        return !job.Aborted();
    }();
    view.HideAbortWindow();
    return done;
}

bool LayOutMultiCompare(RecordedPages& pages, const ReportPage& page,
                        const MultiCompareChartInput& input, const ComparePrintHeader& header,
                        PrintJobView& view) {
    view.ShowAbortWindow();
    Job job(pages, page, header, view);
    const bool done = [&] {
        if (job.Aborted()) return false;
        job.Header(kMultiCompareReportTitle, job.Mm(1) / 5);

        const int count = input.selection ? input.selection->Count() : 0;
        for (int n = 1; n <= count; ++n) {
            const CompareEntry& e = input.selection->At(n);
            job.UseFont(10, colours::kBlue);
            job.Text(job.Mm(5), std::to_string(n) + ": ");
            job.RecordLines(e.number, e.name, FormatFixed(e.average, 5, 2), e.potential,
                            e.MeDate);
            job.y += job.lh;
        }
        if (job.Aborted()) return false;

        job.y += job.Mm(10);
        ChartFrame frame;
        frame.left = job.Mm(30);
        frame.top = job.y + 3 * job.lh;
        frame.width = job.Mm(150);
        frame.height = job.Mm(100);
        // Down to the red hand/foot line under the plot.
        job.KeepOnPage(frame.top, frame.height + job.Mm(2) + job.lh, 3 * job.lh);
        job.y = frame.top - 3 * job.lh;
        job.UseFont(10, colours::kBlue);
        job.Centred("多重能量比对图");
        job.y += job.lh;
        DrawMultiCompareChart(pages, input, PaperParams(job, frame, header.fontName));
        return !job.Aborted();
    }();
    view.HideAbortWindow();
    return done;
}

}  // namespace olva::compare
