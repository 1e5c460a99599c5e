#pragma once
// A report laid out on a fake printer: texts measured by a fixed rule, pages recorded.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/analyse.h"
#include "charts/chartframe.h"
#include "report/reportdata.h"
#include "report/reportjob.h"

namespace olva::test {

// 4 units per point for a letter, 8 for a Chinese character, height 10 units per point
// (about right at 600 dpi).
class FakeMeasure : public TextMeasure {
public:
    static int Units(const std::string& s, double size) {
        int halves = 0;
        for (std::size_t i = 0; i < s.size();) {
            const auto c = static_cast<unsigned char>(s[i]);
            const std::size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
            halves += n >= 3 ? 2 : 1;
            i += n;
        }
        return static_cast<int>(halves * size * 4);
    }
    int TextWidth(const Font& font, const std::string& s) override { return Units(s, font.pointSize); }
    int TextHeight(const Font& font) override { return static_cast<int>(font.pointSize * 10); }
    std::vector<std::string> BreakLines(const Font& font, const std::string& paragraph,
                                        int width) override {
        std::vector<std::string> lines{std::string()};
        for (std::size_t i = 0; i < paragraph.size();) {
            const auto c = static_cast<unsigned char>(paragraph[i]);
            const std::size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
            const std::string ch = paragraph.substr(i, n);
            if (!lines.back().empty() && Units(lines.back() + ch, font.pointSize) > width) {
                lines.emplace_back();
            }
            lines.back() += ch;
            i += n;
        }
        return lines;
    }
};

// One drawing call as a line of text: the kind, its coordinates, and the text with its font
// or the pen, so that a page's calls can be compared with the ones it is meant to get.
inline std::string Described(const CanvasCall& call) {
    auto colour = [](Rgb c) {
        return std::to_string(c.r) + "/" + std::to_string(c.g) + "/" + std::to_string(c.b);
    };
    static const char* const kNames[] = {"pen",  "brush",   "font", "move",    "line",  "rect",
                                         "ellipse", "pie", "polygon", "text", "bitmap"};
    std::string out = kNames[static_cast<int>(call.op)];
    for (int a : call.args) out += " " + std::to_string(a);
    switch (call.op) {
    case CanvasOp::kPen:
        out += " " + colour(call.pen.colour) + " w" + std::to_string(call.pen.width);
        break;
    case CanvasOp::kFont:
    case CanvasOp::kText:
        out += " " + call.font.name + " " + std::to_string(static_cast<int>(call.font.pointSize)) +
               (call.font.bold ? "b " : " ") + colour(call.font.colour);
        if (call.op == CanvasOp::kText) out += " " + call.text;
        break;
    default:
        break;
    }
    return out;
}

// The described calls of a page up to and including its first line drawn: the header.
inline std::vector<std::string> DescribedUpToFirstLine(const RecordedPage& page) {
    std::vector<std::string> out;
    for (const CanvasCall& call : page) {
        out.push_back(Described(call));
        if (call.op == CanvasOp::kLineTo) break;
    }
    return out;
}

// Every field's text is its name and key followed by a long sentence, so that it wraps.
class FakeKnowledge : public KnowledgeTexts {
public:
    std::string Text(int key, std::string_view field) override {
        std::string text = std::string(field) + "#" + std::to_string(key) + " ";
        for (int i = 0; i < 12; ++i) text += "经络能量的说明文字";
        return text;
    }
};

// Aborts when events have been let run `after` times; notes how much had been drawn.
class AbortingView : public PrintJobView {
public:
    AbortingView(int after, const ReportJob** job) : after_(after), job_(job) {}
    void ShowAbortWindow() override { ++shown; }
    void HideAbortWindow() override { ++hidden; }
    void ProcessEvents() override {
        if (++events == after_ && *job_ != nullptr) {
            callsAtAbort = CallCount(**job_);
            pagesAtAbort = static_cast<int>((*job_)->Pages().Pages().size());
        }
    }
    bool AbortRequested() const override { return events >= after_; }
    static std::size_t CallCount(const ReportJob& job) {
        std::size_t n = 0;
        for (const RecordedPage& p : job.Pages().Pages()) n += p.size();
        return n;
    }
    int shown = 0;
    int hidden = 0;
    int events = 0;
    std::size_t callsAtAbort = 0;
    int pagesAtAbort = 0;

private:
    int after_;
    const ReportJob** job_;
};

inline constexpr int kDpi = 600;
inline ReportPage A4() { return {Mm(210, kDpi), Mm(297, kDpi), kDpi}; }
inline ReportPage Letter() { return {Mm(215.9, kDpi), Mm(279.4, kDpi), kDpi}; }

// A measurement with meridians high and low on both sides.
inline ReportContent SampleContent(KnowledgeTexts* knowledge = nullptr) {
    ReportContent c;
    c.record.ME = {48, 95, 40, 52, 45, 20, 47, 60, 42, 50, 12, 44,
                   55, 100, 38, 43, 30, 49, 53, 70, 41, 46, 28, 70};
    c.record.MeDate = 46000.4375;
    c.record.MeVota = true;
    c.subject = {"A001", "王小明", true, 29500, "台北市中山区", "02-2712-3456"};
    const SubjectData s{c.subject.number, c.subject.name, true, c.subject.birth, ""};
    c.indices = Analyse(c.record, s, BuiltInCoefficients());
    c.today = 46005.5;
    c.reportTitle = "健康中心报表";
    c.organisationLine1 = "健康中心";
    c.organisationLine2 = "地址: 台北";
    c.treatmentRecord = "主诉：失眠\n处置：调整作息";
    c.programmes = {{"  肝郁气滞  ", "疏肝理气的说明"}, {"脾胃虚弱", "健脾的说明"}};
    c.knowledge = knowledge;
    FillReportLists(c);
    return c;
}

// Every option off, printed in colour.
inline PrintOptions NoOptions() {
    PrintOptions o = ParsePrintOptions(std::string(42, '0'));
    o.colour = true;
    return o;
}
inline PrintOptions AllOptions() {
    PrintOptions o = ParsePrintOptions(std::string(42, '1'));
    o.headerSpace = false;
    o.headerSpaceMm = 20;
    o.smallFont = false;
    return o;
}

struct LaidOut {
    bool printed;
    std::vector<RecordedPage> pages;
    std::string title;
};

inline LaidOut LayOut(const ReportContent& content, const PrintOptions& options,
                      ReportPage page = A4()) {
    FakeMeasure measure;
    NoPrintJobView view;
    ReportJob job(content, options, page, measure, view);
    const bool printed = job.Run();
    return {printed, job.Pages().Pages(), job.Title()};
}

struct PlacedText {
    int page;
    int x;
    int y;
    std::string text;
    Font font;
};

inline std::vector<PlacedText> TextsOf(const std::vector<RecordedPage>& pages) {
    std::vector<PlacedText> out;
    for (std::size_t p = 0; p < pages.size(); ++p) {
        for (const CanvasCall& c : pages[p]) {
            if (c.op == CanvasOp::kText) {
                out.push_back({static_cast<int>(p) + 1, c.args[0], c.args[1], c.text, c.font});
            }
        }
    }
    return out;
}

inline const PlacedText* Find(const std::vector<PlacedText>& texts, const std::string& text) {
    for (const PlacedText& t : texts)
        if (t.text == text) return &t;
    return nullptr;
}

inline bool StartsWith(const std::string& text, const std::string& prefix) {
    return text.rfind(prefix, 0) == 0;
}

}  // namespace olva::test
