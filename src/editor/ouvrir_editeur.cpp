// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#include "editor/ouvrir_editeur.h"

#include "common/accord.h"
#include "common/etat_commun.h"
#include "editor/editeur.h"
#include "platform/garde_clic.h"

#include <QDir>

bool ouvrir_dans_editeur(EtatCommun& etat, QWidget* parent, const QString& fichier)
{
    // The file's name is the teacher's to check: it is shown under the question.
    if (!demander_accord(
            etat, parent, etat.texte_caption(765) + etat.fin_ligne + QDir::toNativeSeparators(fichier)))
        return false;
    etat.texte_retour = QStringLiteral("1") + fichier;
    Editeur editeur(etat, parent);
    // The confirmation was answered with a click: its end is not for the editor.
    GardeDoubleClic garde;
    garde.proteger(&editeur);
    garde.armer();
    editeur.exec();
    etat.texte_retour.clear();
    return true;
}
