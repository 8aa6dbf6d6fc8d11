// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#include "boite_saisie.h"

#include "etat_commun.h"
#include "platform/clavier.h"
#include "platform/controles.h"
#include "platform/echelle.h"
#include "platform/messages.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

// A fixed-size, frameless, modal box whose widgets sit at scaled positions; only preparer sets the
// prompt, the length limit and the masking.
boite_saisie::boite_saisie(EtatCommun& e, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , etat(e)
{
    setModal(true);
    setAutoFillBackground(true);
    colorer(this, Qt::black, echelle::couleur_bgr(0xC0C000));
    setFont(echelle::police(QStringLiteral("MS Sans Serif"), 8.25, true));
    setFixedSize(echelle::taille(4800, 2880));
    setStyleSheet(QStringLiteral("QDialog { border: 2px outset #00c0c0; }"));

    Etiqu_comment = new EtiquetteMuette(this);
    Etiqu_comment->setTextFormat(Qt::PlainText);
    Etiqu_comment->setGeometry(echelle::rect(120, 120, 4560, 1080));
    Etiqu_comment->setAlignment(Qt::AlignCenter);
    Etiqu_comment->setWordWrap(true);

    saisie_texte = new QLineEdit(this);
    saisie_texte->setGeometry(echelle::rect(360, 1320, 4080, 420));
    saisie_texte->setFont(echelle::police(QStringLiteral("MS Sans Serif"), 12, true));
    colorer(saisie_texte, echelle::couleur_bgr(0x800000), Qt::white);
    saisie_texte->setValidator(new Validateur1252(saisie_texte));

    btn_annuler = new QPushButton(etat.texte_caption(11), this);
    btn_annuler->setGeometry(echelle::rect(360, 2040, 1440, 480));
    Btn_Ok = new QPushButton(etat.texte_caption(10), this);
    Btn_Ok->setGeometry(echelle::rect(2160, 2040, 1440, 480));
    // OK is the default button, so Enter in the entry confirms; Cancel never becomes the default
    // when it has focus, so Enter still means OK there.
    Btn_Ok->setDefault(true);
    Btn_Ok->setAutoDefault(true);
    btn_annuler->setAutoDefault(false);

    auto* Dessin1 = new QLabel(this);
    Dessin1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(echelle::px(480)));
    Dessin1->setGeometry(echelle::rect(4080, 2160, 480, 480));

    connect(Btn_Ok, &QPushButton::clicked, this, &boite_saisie::accept);
    connect(btn_annuler, &QPushButton::clicked, this, &boite_saisie::reject);

    new CadreFocus(this);
    // Tab goes from the entry to OK, then to Cancel, and typing starts in the entry.
    setTabOrder(saisie_texte, Btn_Ok);
    setTabOrder(Btn_Ok, btn_annuler);
    saisie_texte->setFocus();

    if (const QScreen* ecran = QGuiApplication::primaryScreen()) {
        const QRect r = ecran->geometry();
        // Centred across; downwards only 0.85 of the centring gap is kept, so the box sits higher:
        // a 1080-pixel screen and a 300-pixel box give a top at 331 rather than 390.
        move(r.x() + (r.width() - width()) / 2, r.y() + int(0.85 * (r.height() - height()) / 2));
    }
}

void boite_saisie::preparer(const QString& invite, int longueur_max, bool masque)
{
    Etiqu_comment->setText(invite);
    // Zero or a negative length means no limit, given as 32767, the line edit's default maximum.
    saisie_texte->setMaxLength(longueur_max > 0 ? longueur_max : 32767);
    saisie_texte->setEchoMode(masque ? QLineEdit::Password : QLineEdit::Normal);
    // A screen reader reads the question once: as the window's name before a password box
    // (named as such), as the box's own name otherwise. The label says it on screen only.
    setWindowTitle(etat.texte_caption(800));
    // Line ends become spaces, so the spoken name is one sentence.
    const QString question = QString(invite).replace(etat.fin_ligne, QStringLiteral(" "));
    if (masque) {
        clavier::nommer(this, question);
        clavier::nommer(saisie_texte, etat.texte_caption(721));
    } else {
        clavier::nommer(this, etat.texte_caption(800));
        clavier::nommer(saisie_texte, question);
    }
}

void boite_saisie::accept()
{
    // Trimmed before both the check and the caller see it, so surrounding blanks never count.
    etat.texte_retour = saisie_texte->text().trimmed();
    // A refused answer is told while the question is still on screen.
    if (verifier && !verifier(etat.texte_retour))
        boite_message(this, refus, etat.texte_caption(800), Icone::Exclamation, Boutons::Ok);
    // The box closes even after a refused answer; texte_retour still holds that answer, so the
    // caller must apply the check again.
    QDialog::accept();
}

void boite_saisie::reject()
{
    // Cancel, Escape and closing the window all end here with an empty answer, the same as a blank
    // entry after OK.
    etat.texte_retour.clear();
    QDialog::reject();
}

QString demander_saisie(EtatCommun& etat, QWidget* parent, const QString& invite, int longueur_max, bool masque)
{
    boite_saisie boite(etat, parent);
    boite.preparer(invite, longueur_max, masque);
    etat.texte_retour.clear();
    boite.exec();
    return etat.texte_retour;
}
