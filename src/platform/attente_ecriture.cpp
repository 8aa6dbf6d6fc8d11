// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#include "attente_ecriture.h"

#include "verrou.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QThread>

void installer_attente_ecriture(std::function<QString()> texte)
{
    // Each call with en_cours true makes the line if it is missing, then lets events run for up to
    // 50 ms. A call with false removes the line.
    fichiers::regler_attente_verrou([texte = std::move(texte)](bool en_cours) {
        // Only the window's own thread paints.
        if (QThread::currentThread() != QCoreApplication::instance()->thread())
            return;
        // One line is shared by every call. The QPointer turns null when the line's window deletes
        // it, so a later wait makes a new one.
        static QPointer<QLabel> ligne;
        if (!en_cours) {
            // Deleting a null pointer does nothing, so an end with no line shown passes quietly.
            delete ligne.data();
            return;
        }
        if (!ligne) {
            // The modal box in front comes first, then the active window. With neither, nothing is
            // shown and no events run.
            QWidget* fenetre = QApplication::activeModalWidget();
            if (!fenetre)
                fenetre = QApplication::activeWindow();
            if (!fenetre)
                return;
            ligne = new QLabel(texte(), fenetre);
            ligne->setObjectName(QStringLiteral("attente_ecriture"));
            ligne->setTextFormat(Qt::PlainText);
            ligne->setAttribute(Qt::WA_TransparentForMouseEvents);
            ligne->setAutoFillBackground(true);
            ligne->setFrameStyle(QFrame::Box | QFrame::Plain);
            ligne->setMargin(ligne->fontMetrics().height() / 4);
            QPalette p = ligne->palette();
            p.setColor(QPalette::Window, QColor(255, 255, 225));
            p.setColor(QPalette::WindowText, Qt::black);
            ligne->setPalette(p);
            ligne->adjustSize();
            // The line sits at the window's bottom-left corner, held at the top when the window is
            // shorter than the line.
            ligne->move(0, std::max(0, fenetre->height() - ligne->height()));
            ligne->show();
            ligne->raise();
        }
        // Paints and runs timers, but takes no click or key: nothing can start meanwhile.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 50);
    });
}
