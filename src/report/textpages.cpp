// The five text sections of the report: assessments, treatment record, prescriptions,
// diet advice and programmes, each line placed with TextLine so a page break can fall
// between any two lines.

#include <algorithm>

#include "charts/chartframe.h"
#include "records/subjectrecord.h"
#include "report/reportjob.h"
#include "report/textblocks.h"

namespace olva {

namespace {

// Lines of a text as a text box takes it: each line break starts a paragraph.
std::vector<std::string> Paragraphs(const std::string& text) {
    std::vector<std::string> out;
    std::string current;
    for (char c : text) {
        if (c == '\r') continue;
        if (c == '\n') {
            out.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    out.push_back(current);
    return out;
}

}  // namespace

void ReportJob::TextLine(const std::string& text, Rgb colour) {
    if (aborted_) return;
    UseFont(layout_.fontSize, colour);
    Text(Mm(20), layout_.y, text);
    LineBreak(2);
}

void ReportJob::SectionStart(std::string_view title) {
    LineBreak(2);
    TextLine(std::string(title), colours::kBlue);
    LineBreak(2);
}

void ReportJob::EntryHeading(int n, std::string_view text, Rgb colour) {
    TextLine("[ " + std::to_string(n) + " ]" + std::string(text), colour);
    LineBreak(2);
}

int TextBoxWidth(int pixels, const ReportPage& page) {
    const int usable = std::min(page.width, 8 * page.dpi);
    return std::min(pixels * page.dpi / 96, usable - Mm(20, page.dpi));
}

Font TextPageFont(double size) { return Font{"Tahoma", size, colours::kBlack, false}; }

std::vector<std::string> ReportJob::Wrapped(const std::vector<std::string>& paragraphs,
                                            int pixels) {
    const int width = TextBoxWidth(pixels, page_);
    const Font font = TextPageFont(layout_.fontSize);
    std::vector<std::string> lines;
    for (const std::string& text : paragraphs) {
        for (const std::string& paragraph : Paragraphs(text)) {
            for (std::string& line : pages_.Measure().BreakLines(font, paragraph, width)) {
                lines.push_back(std::move(line));
            }
        }
    }
    return lines;
}

void ReportJob::PrintAssessmentSection() {
    SectionStart("经络能量辨证  **本资料仅供学术研究参考**");
    const bool detailed = options_.detailedData;
    int n = 0;
    for (const ListEntry& entry : content_.analysisList) {
        if (aborted_) return;
        EntryHeading(++n, entry.text, colours::kBlue);
        const TextBlocks blocks =
            AssessmentBlocks(entry, content_.indices, detailed,
                             options_.boxes[kBoxRyodorakuTexts], content_.knowledge);
        const std::vector<std::string> main = Wrapped(blocks.main, kTextBoxPixels);
        const std::vector<std::string> second = Wrapped(blocks.second, kTextBoxPixels);
        for (const std::string& line : main) TextLine(line, colours::kBlack);
        if (!main.empty()) LineBreak(2);
        if (second.empty()) continue;
        TextLine(second.front(), colours::kRed);
        const bool meridian = entry.key >= 1 && entry.key <= 12;
        if (detailed || meridian) {
            for (std::size_t i = 1; i < second.size(); ++i) TextLine(second[i], colours::kBlack);
            LineBreak(2);
        }
    }
}

void ReportJob::PrintTreatmentRecord() {
    SectionStart("症状描述与处置");
    if (aborted_) return;
    // The record box narrowed to 600 pixels while it prints.
    for (const std::string& line : Wrapped({content_.treatmentRecord}, kNarrowTextBoxPixels)) {
        TextLine(line, colours::kBlack);
    }
    LineBreak(2);
}

void ReportJob::PrintPrescriptionSection() {
    SectionStart("医方建议  **本资料仅供学术研究参考**");
    int n = 0;
    for (const ListEntry& entry : content_.prescriptionList) {
        if (aborted_) return;
        EntryHeading(++n, entry.text, colours::kBlue);
        const std::vector<std::string> lines = Wrapped(
            PrescriptionBlock(entry, content_.indices, options_.boxes[kBoxCompoundPrescriptions],
                              content_.knowledge),
            kTextBoxPixels);
        if (lines.empty()) continue;
        TextLine(lines.front(), colours::kRed);
        for (std::size_t i = 1; i < lines.size(); ++i) TextLine(lines[i], colours::kBlack);
        LineBreak(2);
    }
}

void ReportJob::PrintDietSection() {
    SectionStart("养生食疗建议");
    int n = 0;
    for (const ListEntry& entry : content_.foodList) {
        if (aborted_) return;
        EntryHeading(++n, entry.text, colours::kBlue);
        const TextBlocks blocks =
            DietBlocks(entry, content_.indices, options_.detailedData, content_.knowledge);
        const std::vector<std::string> main = Wrapped(blocks.main, kTextBoxPixels);
        const std::vector<std::string> second = Wrapped(blocks.second, kTextBoxPixels);
        for (const std::string& line : main) TextLine(line, colours::kBlack);
        if (!main.empty()) LineBreak(2);
        if (second.empty()) continue;
        TextLine(second.front(), colours::kRed);
        for (std::size_t i = 1; i < second.size(); ++i) TextLine(second[i], colours::kBlack);
        LineBreak(2);
    }
}

void ReportJob::PrintProgrammeSection() {
    SectionStart("专家疗程建议");
    int n = 0;
    for (const ReportProgramme& programme : content_.programmes) {
        if (aborted_) return;
        EntryHeading(++n, records::TrimBlanks(programme.name), colours::kRed);
        if (!options_.detailedData) continue;
        for (const std::string& line : Wrapped({programme.description}, kNarrowTextBoxPixels)) {
            TextLine(line, colours::kBlack);
        }
        LineBreak(2);
    }
}

}  // namespace olva
