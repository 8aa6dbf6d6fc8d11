// The floor of the start-up benchmark: a bare Qt Widgets program showing one full-screen window.
#include "platform/premier_affichage.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QWidget fenetre;
    if (const QScreen* ecran = QGuiApplication::primaryScreen())
        fenetre.setGeometry(ecran->geometry());
    if (quitter_apres_premier_affichage())
        new PremierAffichage(&fenetre, quitter_pour_le_banc);
    fenetre.showFullScreen();
    return app.exec();
}
