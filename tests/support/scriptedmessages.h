#pragma once
// The message window of every test: keeps every message shown and answers questions from
// a queue, then with `answer` (yes unless told otherwise) when the queue is empty.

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
        if (answers.empty()) return answer;
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }
    // The kinds shown, in order.
    std::vector<int> Kinds() const {
        std::vector<int> kinds;
        for (const auto& m : shown) kinds.push_back(m.first);
        return kinds;
    }
    // How often this text was shown.
    int Count(const std::string& text) const {
        int n = 0;
        for (const auto& m : shown) n += m.second == text ? 1 : 0;
        return n;
    }

    std::vector<std::pair<int, std::string>> shown;
    std::deque<bool> answers;
    bool answer = true;
    // Called with every message as it is shown.
    std::function<void(int, const std::string&)> onShow;
};

}  // namespace olva::test
