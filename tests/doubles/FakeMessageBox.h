#pragma once

#include "base/MessageBox.h"
#include "base/ScopedOverride.h"

#include <deque>
#include <mutex>
#include <string>
#include <vector>

// A message-box handler for tests: records every request and answers from a script. Installs itself on
// construction and puts the previous handler back when it goes. Safe to call from any thread.
//
//   FakeMessageBox boxes;
//   boxes.Answer(mrNo);
//   form.Close();                       // asks "Wijzigingen opslaan?"
//   EXPECT_EQ(boxes.Texts(), ...);
class FakeMessageBox
{
public:
    FakeMessageBox();
    ~FakeMessageBox();
    FakeMessageBox(const FakeMessageBox&) = delete;
    FakeMessageBox& operator=(const FakeMessageBox&) = delete;

    // Queues the answer of the next box; boxes beyond the script get DefaultModalResult of their buttons.
    void Answer(int modalResult);

    [[nodiscard]] std::vector<MessageBoxRequest> Requests() const;
    // The texts of the boxes shown so far (cp1252).
    [[nodiscard]] std::vector<std::string> Texts() const;
    [[nodiscard]] int Count() const;
    // The last request; a default request when none was made.
    [[nodiscard]] MessageBoxRequest Last() const;
    // Answers still queued.
    [[nodiscard]] int PendingAnswers() const;
    void Clear();

private:
    int handle(const MessageBoxRequest& request);

    mutable std::mutex m_mutex;
    std::vector<MessageBoxRequest> m_requests;
    std::deque<int> m_answers;
    ScopedOverride<MessageBoxHandler> m_installed;
};
