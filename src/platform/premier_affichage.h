// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#pragma once
// Runs an action once, just after a window's first paint has reached the screen. Header only,
// so that the bare window of the start-up benchmark can use it without linking the program.
#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <cstdlib>
#include <functional>

class PremierAffichage : public QObject {
public:
    PremierAffichage(QWidget* fenetre, std::function<void()> action)
        : QObject(fenetre)
        , fenetre(fenetre)
        , suite(std::move(action))
    {
        // Watched through the application: a window covered by its children may get no paint
        // event of its own, only theirs.
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override
    {
        if (evenement->type() == QEvent::Paint && !fait && objet->isWidgetType()
            && static_cast<QWidget*>(objet)->window() == fenetre) {
            fait = true;
            qApp->removeEventFilter(this);
            // Queued: the painting in progress is finished and flushed before the action runs.
            QTimer::singleShot(0, this, suite);
        }
        return false;
    }

private:
    QWidget* fenetre;
    std::function<void()> suite;
    bool fait = false;
};

// The start-up benchmark sets this variable to time a program up to its first painted window,
// and the package test to see the unpacked program reach it;
// the program then ends at once, without tearing anything down. Nobody else sets it.
inline bool quitter_apres_premier_affichage()
{
    return qEnvironmentVariableIsSet("ZUMI_BANC_QUITTER_APRES_AFFICHAGE");
}
inline void quitter_pour_le_banc()
{
    std::_Exit(0);
}
