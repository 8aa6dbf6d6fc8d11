// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#include "splash.h"

#include "documents.h"
#include "etat_commun.h"
#include "platform/controles.h"
#include "platform/echelle.h"
#include "platform/fichiers.h"

#include <QCursor>
#include <QPointer>
#include <QGuiApplication>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>

// PNG is tried before BMP; the hot spot sits on the top edge a third of the way across, so a
// 30-pixel-wide picture clicks at (10, 0).
QCursor curseur_doigt(const EtatCommun& etat)
{
    for (const char* nom : {"doigt.png", "doigt.bmp"}) {
        const QPixmap image(fichiers::chercher(etat.chemin_ressources, QString::fromLatin1(nom)));
        if (!image.isNull())
            return QCursor(image, image.width() / 3, 0);
    }
    // Neither picture loads: Qt's own pointing-hand shape.
    return QCursor(Qt::PointingHandCursor);
}

namespace {
// Shared by annoncer_au_demarrage and the constructor: the line is kept so that a window built
// later shows it at once, whichever of the two comes first.
QString ligne_annoncee;
// A QPointer turns null when the window is destroyed, so a later announcement only stores its
// line.
QPointer<splash> splash_ouvert;
} // namespace

void annoncer_au_demarrage(const QString& ligne)
{
    ligne_annoncee = ligne;
    if (splash_ouvert)
        splash_ouvert->montrer_ligne(ligne);
}

void splash::montrer_ligne(const QString& ligne)
{
    // Below the web address when there is one, in its place otherwise.
    if (!etiq->isHidden())
        etiq->setGeometry(echelle::rect(120, 1980, 3060, 270));
    // With the address shown, the address shrinks to the top 270 of the band and the line takes
    // 300 below it; with the address hidden, the line takes the whole 540-high band.
    Etiqu_sauvegarde->setGeometry(!etiq->isHidden() ? echelle::rect(120, 2250, 3060, 300)
                                                      : echelle::rect(120, 1980, 3060, 540));
    Etiqu_sauvegarde->setText(ligne);
    Etiqu_sauvegarde->show();
}

splash::splash(EtatCommun& e, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , etat(e)
{
    setWindowTitle(QStringLiteral("ZUMI - les exerciseurs"));
    setFixedSize(echelle::taille(3300, 3120));
    const QCursor doigt = curseur_doigt(etat);

    Image1 = new QLabel(this);
    Image1->setGeometry(echelle::rect(0, 0, 3300, 1920));
    Image1->setAlignment(Qt::AlignCenter);
    const QPixmap image(fichiers::chercher(etat.chemin_ressources, QStringLiteral("depart.bmp")));
    // Scaled to the label with its proportions kept; a missing picture leaves the area blank.
    if (!image.isNull())
        Image1->setPixmap(image.scaled(Image1->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    Image1->setCursor(doigt);

    etiq = new EtiquetteBouton(this);
    etiq->setGeometry(echelle::rect(120, 1980, 3060, 540));
    etiq->setAlignment(Qt::AlignCenter);
    etiq->setWordWrap(true);
    // The address comes from the settings file: shown as written.
    etiq->setTextFormat(Qt::PlainText);
    etiq->setFont(echelle::police(QStringLiteral("Arial"), 9.75));
    colorer(etiq, echelle::couleur(9));
    etiq->setText(etat.texte_caption(591) + etat.fin_ligne + etat.reglages.adresse_web);
    etiq->setCursor(doigt);
    // A school whose settings name no address gets no invitation to an empty link.
    etiq->setVisible(!etat.reglages.adresse_web.isEmpty());
    // The address is read at the click, not when the window is built.
    connect(etiq, &EtiquetteBouton::clique, this, [this]() {
        ouvrir_page(etat.reglages.adresse_web, etat.chemin_ressources + QStringLiteral("index.htm"));
    });

    Btn_Ok = new QPushButton(etat.texte_caption(16), this);
    Btn_Ok->setGeometry(echelle::rect(1050, 2580, 1200, 375));
    Btn_Ok->setDefault(true);
    connect(Btn_Ok, &QPushButton::clicked, this, &QDialog::accept);

    if (const QScreen* ecran = QGuiApplication::primaryScreen()) {
        const QRect r = ecran->geometry();
        // Centred on the primary screen: a 1920-wide screen and an 800-wide window give x = 560;
        // without a screen the position is left as it is.
        move(r.x() + (r.width() - width()) / 2, r.y() + (r.height() - height()) / 2);
    }

    Etiqu_sauvegarde = new QLabel(this);
    Etiqu_sauvegarde->setTextFormat(Qt::PlainText);
    Etiqu_sauvegarde->setWordWrap(true);
    Etiqu_sauvegarde->setAlignment(Qt::AlignCenter);
    colorer(Etiqu_sauvegarde, echelle::couleur(4));
    Etiqu_sauvegarde->hide();
    // Set only once Etiqu_sauvegarde exists, since montrer_ligne writes to it; a line announced
    // earlier is then replayed.
    splash_ouvert = this;
    if (!ligne_annoncee.isEmpty())
        montrer_ligne(ligne_annoncee);
}
