#include "platform/PageBuilder.h"

#include "platform/QtText.h"

#include <QGridLayout>
#include <QLabel>
#include <QWidget>

PageBuilder::PageBuilder(QWidget* page) : m_page(page)
{
    m_layout = qobject_cast<QGridLayout*>(page->layout());
    if (m_layout == nullptr)
        m_layout = new QGridLayout(page);
    m_rows = m_layout->rowCount() == 1 && m_layout->count() == 0 ? 0 : m_layout->rowCount();
}

QWidget* PageBuilder::AddRow(std::string_view caption, std::string_view name, QWidget* control,
                             std::function<void()> binding)
{
    control->setParent(m_page);
    control->setObjectName(QtFromCp1252(name));
    if (!caption.empty()) {
        auto* label = new QLabel(QtFromCp1252(caption), m_page);
        label->setObjectName(QtFromCp1252(name) + QStringLiteral("Label"));
        label->setBuddy(control);
        m_layout->addWidget(label, m_rows, 0);
    }
    m_layout->addWidget(control, m_rows, 1);
    ++m_rows;
    if (binding)
        m_bindings.push_back(std::move(binding));
    return control;
}

QWidget* PageBuilder::AddWide(std::string_view name, QWidget* control, std::function<void()> binding)
{
    control->setParent(m_page);
    control->setObjectName(QtFromCp1252(name));
    m_layout->addWidget(control, m_rows, 0, 1, 2);
    ++m_rows;
    if (binding)
        m_bindings.push_back(std::move(binding));
    return control;
}

QLabel* PageBuilder::AddText(std::string_view name, std::string_view text)
{
    auto* label = new QLabel(QtFromCp1252(text), m_page);
    AddWide(name, label);
    return label;
}

void PageBuilder::AddStretch()
{
    m_layout->setRowStretch(m_rows, 1);
    ++m_rows;
}

void PageBuilder::RegisterBindings() const
{
    for (const auto& binding : m_bindings)
        binding();
}
