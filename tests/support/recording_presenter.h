#pragma once

// A message presenter for tests: records every message the program shows and
// answers from a script, or with the message's own default result. Installs
// itself for its lifetime.

#include "core/messages.h"

#include <deque>
#include <functional>
#include <vector>

namespace testsupport {

class RecordingPresenter : public MessagePresenter {
public:
    RecordingPresenter() { m_previous = setMessagePresenter(this); }
    ~RecordingPresenter() override { setMessagePresenter(m_previous); }
    RecordingPresenter(const RecordingPresenter&) = delete;
    RecordingPresenter& operator=(const RecordingPresenter&) = delete;

    int show(const MessageRequest& request) override
    {
        requests.push_back(request);
        if (onShow)
            onShow(request);
        if (!answers.empty()) {
            const int a = answers.front();
            answers.pop_front();
            return a;
        }
        return request.defaultResult;
    }

    // The next questions are answered with these results, in order.
    void answer(int result) { answers.push_back(result); }

    int count() const { return int(requests.size()); }
    bool empty() const { return requests.empty(); }
    const MessageRequest& last() const { return requests.back(); }
    void clear() { requests.clear(); }

    std::vector<MessageRequest> requests;
    std::deque<int> answers;
    // Called while a message is "open" (a test may look at the program then).
    std::function<void(const MessageRequest&)> onShow;

private:
    MessagePresenter* m_previous = nullptr;
};

} // namespace testsupport
