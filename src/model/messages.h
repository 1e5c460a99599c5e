#pragma once
// Questions and notices of the program. Every part that asks or informs goes through
// this interface; the Qt message window implements it, tests record the calls.

#include <string>

namespace olva {

// Kinds 1-3 ask yes or no, 4-6 only inform (inquiry, attention, important).
enum MessageKind : int {
    kAskInquiry = 1,
    kAskAttention = 2,
    kAskImportant = 3,
    kInformInquiry = 4,
    kInformAttention = 5,
    kInformImportant = 6,
};

class MessagePresenter {
public:
    virtual ~MessagePresenter() = default;
    // Shows the text (UTF-8, may contain line breaks) and returns true when
    // "是" or "确  定" was pressed, false otherwise.
    virtual bool ShowMessage(int kind, const std::string& text) = 0;
};

// Shows nothing and gives every question the same answer: headless runs and pictures.
class SilentMessages : public MessagePresenter {
public:
    explicit SilentMessages(bool answer = true) : answer_(answer) {}
    bool ShowMessage(int, const std::string&) override { return answer_; }

private:
    bool answer_;
};

}  // namespace olva
