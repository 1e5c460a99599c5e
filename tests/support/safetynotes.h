#pragma once
// The safety notes a needling or prescription text must carry, as the maker's content
// writes them: one wording per rule, so that a practitioner reads the same caution
// wherever the point or herb appears. Shared by the knowledge and programme content tests.

#include <string>
#include <vector>

namespace olva::test {

struct SafetyRule {
    std::vector<std::string> any;  // the text names one of these ...
    std::string note;              // ... so it carries this note
};

// Needling and moxibustion texts (the maker's 针灸 advice, the knowledge base's
// prescriptions).
inline const std::vector<SafetyRule>& NeedlingRules() {
    static const std::vector<SafetyRule> rules = {
        {{"三阴交"}, "孕妇禁针三阴交"},
        {{"合谷"}, "孕妇禁针合谷"},
        {{"昆仑"}, "孕妇禁针昆仑"},
        {{"肩井"}, "孕妇禁针"},
        {{"肺俞", "膏肓", "风门", "心俞", "厥阴俞", "肝俞", "胆俞", "脾俞", "胃俞", "期门", "章门",
          "日月", "京门", "巨阙", "中府", "膻中", "肩井"},
         "不宜直刺、深刺"},
        {{"关元", "气海", "中极", "天枢", "中脘", "神阙", "水分", "肾俞", "命门", "大肠俞", "小肠俞",
          "膀胱俞", "三焦俞"},
         "孕妇腹部、腰骶部腧穴不宜针刺或施灸"},
        {{"点刺"}, "点刺出血须严格消毒，有出血倾向、正在服用抗凝药物者及孕妇、体弱者不宜"},
        {{"太渊"}, "避开桡动脉"},
        {{"委中"}, "委中深部为腘动、静脉"},
    };
    return rules;
}

// Herbal prescriptions.
inline const std::vector<SafetyRule>& HerbRules() {
    static const std::vector<SafetyRule> rules = {
        {{"附子", "牛膝", "肉桂", "益母草", "朱砂", "木通", "大黄"}, "孕妇"},
        {{"朱砂"}, "孕妇及肝肾功能不全者禁用"},
        {{"木通"}, "不可用含马兜铃酸的关木通"},
        {{""}, "须经中医师辨证"},
    };
    return rules;
}

// The rules a text breaks, as "names X but lacks note" lines.
inline std::vector<std::string> MissingNotes(const std::string& text,
                                             const std::vector<SafetyRule>& rules) {
    std::vector<std::string> missing;
    for (const SafetyRule& rule : rules) {
        for (const std::string& word : rule.any) {
            if (text.find(word) != std::string::npos && text.find(rule.note) == std::string::npos) {
                missing.push_back((word.empty() ? std::string("every text") : "names " + word) +
                                  " but lacks \"" + rule.note + "\"");
                break;
            }
        }
    }
    return missing;
}

// One name per thing: the names the content does not use, with the one it uses.
inline const std::vector<std::pair<std::string, std::string>>& AvoidedNames() {
    static const std::vector<std::pair<std::string, std::string>> names = {
        {"红枣", "大枣"}, {"桂圆", "龙眼肉"}, {"温灸", "温和灸"},
        {"薏米", "薏苡仁"}, {"大米", "粳米"}, {"㿠白", "淡白"},
    };
    return names;
}

}  // namespace olva::test
