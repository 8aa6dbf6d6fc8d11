// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#include "aide.h"

#include "common/etat_commun.h"
#include "platform/controles.h"
#include "platform/echelle.h"

#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

aide::aide(EtatCommun& e, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , etat(e)
{
    setWindowTitle(etat.texte_caption(800) + QStringLiteral(" : ") + etat.texte_caption(325));
    setFixedSize(echelle::taille(7470, 3210));
    colorer(this, Qt::black, echelle::couleur_bgr(0xC0C000));

    saisie_texte = new QPlainTextEdit(this);
    saisie_texte->setGeometry(echelle::rect(120, 60, 7215, 2655));
    saisie_texte->setFont(echelle::police(QStringLiteral("Arial"), 9.75, true));
    saisie_texte->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // A text box of its own colours, not the window's teal.
    colorer(saisie_texte, echelle::couleur(0), echelle::couleur(15));
    // The help belongs to the exercise: the pupil reads it, he does not change it.
    saisie_texte->setReadOnly(true);

    Btn_Ok = new QPushButton(etat.texte_caption(10), this);
    Btn_Ok->setGeometry(echelle::rect(3180, 2775, 1095, 375));
    Btn_Ok->setDefault(true);
    // OK only hides: the window keeps its text until the next exercise sets another.
    connect(Btn_Ok, &QPushButton::clicked, this, &QDialog::accept);

    if (const QScreen* ecran = QGuiApplication::primaryScreen()) {
        const QRect r = ecran->geometry();
        move(r.x() + (r.width() - width()) / 2, r.y() + (r.height() - height()) / 2);
    }
}

void aide::fixer_texte(const QString& texte)
{
    texte_aide = texte;
    texte_aide.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    montrer_textes();
}

void aide::fixer_consigne(const QString& c)
{
    consigne = c;
    montrer_textes();
}

void aide::montrer_textes()
{
    saisie_texte->setPlainText(
        consigne.isEmpty() ? texte_aide : consigne + QStringLiteral("\n\n") + texte_aide);
}
