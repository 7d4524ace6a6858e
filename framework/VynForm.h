#pragma once

#include "framework/wtAlg32Forms.h"
#include "platform/TwoPhase.h"

#include <QEvent>
#include <QWidget>

#include <concepts>

// The one way to make a form: a form class derives from VynForm<its Qt class, its form logic>, e.g.
//
//   class TfBezit : public TVynSubForm                       // TVynSubForm is a VynForm<QWidget, TVynBasisForm>
//   {
//   public:
//       TfBezit(const TwoPhaseKey& key, QWidget* parent) : TVynSubForm(key, parent) { ... }
//   };
//   auto* page = CreateTwoPhase<TfBezit>(host);
//
// The template constructs the Qt part before the form logic (which keeps a pointer to the widget), hands the
// widget to the logic, and forwards every event to DispatchFormEvent before the Qt class sees it (and its paint, show
// and activation to AfterQtEvent after). Its constructor takes the TwoPhaseKey, so a form can only be made by
// CreateTwoPhase, which runs the construction steps that call overrides (the dummy button, key preview,
// AfterCreate). A form with a Qt parent belongs to that parent; a form made without one is ended by DestroyTwoPhase
// (or a TwoPhasePtr).
template <typename QtBase, typename Logic>
requires std::derived_from<QtBase, QWidget> && std::derived_from<Logic, TVynForm>
class VynForm : public QtBase, public Logic
{
protected:
    explicit VynForm(const TwoPhaseKey& /*key*/, QWidget* parent = nullptr)
        : QtBase(parent), Logic(static_cast<QWidget*>(this))
    {}

    bool event(QEvent* event) override
    {
        if (this->DispatchFormEvent(event))
            return true;
        const bool result = QtBase::event(event);
        const QEvent::Type type = event->type();
        if (type == QEvent::Paint || type == QEvent::Show || type == QEvent::WindowActivate)
            this->AfterQtEvent(*event);
        return result;
    }
};
