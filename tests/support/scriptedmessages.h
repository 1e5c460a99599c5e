#pragma once
// A message window for tests: keeps every message shown and answers questions from a
// queue (yes when the queue is empty).

#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "model/messages.h"

namespace olva::test {

class ScriptedMessages : public MessagePresenter {
public:
    bool ShowMessage(int kind, const std::string& text) override {
        shown.push_back({kind, text});
        if (onShow) onShow(kind, text);
        if (answers.empty()) return true;
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }
    // How often this text was shown.
    int Count(const std::string& text) const {
        int n = 0;
        for (const auto& m : shown) n += m.second == text ? 1 : 0;
        return n;
    }

    std::vector<std::pair<int, std::string>> shown;
    std::deque<bool> answers;
    // Called with every message as it is shown.
    std::function<void(int, const std::string&)> onShow;
};

}  // namespace olva::test
