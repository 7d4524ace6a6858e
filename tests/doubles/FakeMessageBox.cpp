/*
 * Installs the fake as the message-box handler while it lives and keeps the requests and the
 * queued answers behind one mutex; each box is recorded before it is answered from the front of
 * the queue.
 */
#include "tests/doubles/FakeMessageBox.h"

// m_installed is declared last, so the handler is set after the mutex and lists exist and removed
// before they are destroyed.
FakeMessageBox::FakeMessageBox()
    : m_installed(SetMessageBoxHandler, [this](const MessageBoxRequest& request) { return handle(request); })
{}

FakeMessageBox::~FakeMessageBox() = default;

int FakeMessageBox::handle(const MessageBoxRequest& request)
{
    std::lock_guard lock(m_mutex);
    m_requests.push_back(request);
    if (m_answers.empty())
        return DefaultModalResult(request.buttons);
    const int answer = m_answers.front();
    m_answers.pop_front();
    return answer;
}

void FakeMessageBox::Answer(int modalResult)
{
    std::lock_guard lock(m_mutex);
    m_answers.push_back(modalResult);
}

std::vector<MessageBoxRequest> FakeMessageBox::Requests() const
{
    std::lock_guard lock(m_mutex);
    return m_requests;
}

std::vector<std::string> FakeMessageBox::Texts() const
{
    std::lock_guard lock(m_mutex);
    std::vector<std::string> texts;
    texts.reserve(m_requests.size());
    for (const MessageBoxRequest& r : m_requests)
        texts.push_back(r.text);
    return texts;
}

int FakeMessageBox::Count() const
{
    std::lock_guard lock(m_mutex);
    return static_cast<int>(m_requests.size());
}

MessageBoxRequest FakeMessageBox::Last() const
{
    std::lock_guard lock(m_mutex);
    return m_requests.empty() ? MessageBoxRequest{} : m_requests.back();
}

int FakeMessageBox::PendingAnswers() const
{
    std::lock_guard lock(m_mutex);
    return static_cast<int>(m_answers.size());
}

void FakeMessageBox::Clear()
{
    std::lock_guard lock(m_mutex);
    m_requests.clear();
    m_answers.clear();
}
