// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#pragma once
// Answers the next modal window from inside a test: the action runs as soon as a modal
// widget is active (polled, so it works whether the box opens at once or later).
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <memory>

// Waits for an active modal window of class T (another modal window does not count).
template <typename T>
void quand_fenetre(std::function<void(T*)> action, int delai_max_ms = 5000)
{
    auto chrono = std::make_shared<QElapsedTimer>();
    chrono->start();
    auto essai = std::make_shared<std::function<void()>>();
    *essai = [action, chrono, essai, delai_max_ms]() {
        auto* w = qobject_cast<T*>(QApplication::activeModalWidget());
        if (w && w->isVisible()) {
            action(w);
            *essai = nullptr; // breaks the self-reference
            return;
        }
        if (chrono->elapsed() < delai_max_ms)
            QTimer::singleShot(10, *essai);
    };
    QTimer::singleShot(0, *essai);
}

inline void quand_modal(std::function<void(QWidget*)> action, int delai_max_ms = 5000)
{
    quand_fenetre<QWidget>(std::move(action), delai_max_ms);
}

// For a step that must open no modal window: one that opens is closed at once and its class
// kept in `ouverte`, so that the test fails there instead of waiting for ever on it.
class AucuneFenetre {
public:
    AucuneFenetre()
    {
        QObject::connect(&minuteur, &QTimer::timeout, [this]() {
            QWidget* w = QApplication::activeModalWidget();
            if (!w)
                return;
            ouverte = QString::fromLatin1(w->metaObject()->className());
            if (auto* d = qobject_cast<QDialog*>(w))
                d->reject();
            else
                w->close();
        });
        minuteur.start(10);
    }
    QString ouverte;

private:
    QTimer minuteur;
};

// Presses the button of a message box whose standard role matches.
inline void repondre_boite(QMessageBox::StandardButton bouton)
{
    quand_modal([bouton](QWidget* w) {
        if (auto* boite = qobject_cast<QMessageBox*>(w)) {
            if (QAbstractButton* b = boite->button(bouton))
                b->click();
            else
                boite->reject();
        } else if (auto* d = qobject_cast<QDialog*>(w)) {
            d->reject();
        }
    });
}

// Types an answer into the input box and presses OK (or cancels when `accepter` is false).
inline void repondre_saisie(const QString& texte, bool accepter = true)
{
    quand_modal([texte, accepter](QWidget* w) {
        auto* d = qobject_cast<QDialog*>(w);
        if (auto* saisie = w->findChild<QLineEdit*>())
            saisie->setText(texte);
        if (!d)
            return;
        if (accepter)
            d->accept();
        else
            d->reject();
    });
}
