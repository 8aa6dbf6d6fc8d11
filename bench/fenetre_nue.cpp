// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
// The floors of the start-up benchmark: a bare Qt Widgets program showing one full-screen
// window, and the same window showing one word (built with FENETRE_AVEC_TEXTE): a window that
// draws any text first loads the system's font configuration, which the bare one never does.
#include "platform/premier_affichage.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QWidget fenetre;
    if (const QScreen* ecran = QGuiApplication::primaryScreen())
        fenetre.setGeometry(ecran->geometry());
#ifdef FENETRE_AVEC_TEXTE
    QLabel mot(QStringLiteral("ZUMI"), &fenetre);
    mot.move(20, 20);
#endif
    if (quitter_apres_premier_affichage())
        new PremierAffichage(&fenetre, quitter_pour_le_banc);
    fenetre.showFullScreen();
    return app.exec();
}
