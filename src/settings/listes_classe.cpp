// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#include "listes_classe.h"

#include "common/c_fic.h"
#include "common/captions.h"
#include "groups/liste_exercices.h"
#include "platform/fichiers.h"

#include <QFile>
#include <algorithm>

ListeRetenue lire_liste(const QString& chemin_lst, const QString& dossier_exercices)
{
    ListeRetenue retenue;
    // The road's reader holds the rule for which lines name an exercise of the folder.
    const std::optional<ListeClasse> lue = lire_liste_classe(chemin_lst, dossier_exercices);
    if (!lue)
        return retenue;
    retenue.lue = true;
    retenue.entrees = lue->entrees;
    retenue.option_son = lue->option_son;
    retenue.option_impression = lue->option_impression;
    return retenue;
}

QStringList lignes_liste(int option_son, int option_impression, const QStringList& retenus)
{
    QStringList lignes { QString::number(option_son != 0 ? 1 : 0)
        + QString::number(option_impression != 0 ? 1 : 0) };
    lignes += retenus;
    return lignes;
}

bool ecrire_liste(const QString& chemin_lst, int option_son, int option_impression,
    const QStringList& retenus, QString* erreur)
{
    return remplacer_lignes_partage(chemin_lst, lignes_liste(option_son, option_impression, retenus), erreur);
}

QStringList remplir_source(
    const QString& dossier_exercices, const QString& motif, const QStringList& retenus, int* mis_de_cote)
{
    // The search halves the list in its own order (case folded, not the display's collation):
    // sorted otherwise, an accented title could be missed and show in both lists.
    QStringList cles = retenus;
    std::sort(cles.begin(), cles.end(), [](const QString& a, const QString& b) {
        return QString::compare(a.left(99), b.left(99), Qt::CaseInsensitive) < 0;
    });
    QStringList source;
    for (const QString& entree : lister_exercices(dossier_exercices, motif, mis_de_cote))
        if (chercher_liste(cles, entree, -1) < 0)
            source.append(entree);
    return source;
}

void deplacer_entrees(QStringList& origine, const QList<int>& choisis, QStringList& destination)
{
    QList<int> rangs = choisis;
    std::sort(rangs.begin(), rangs.end());
    rangs.erase(std::unique(rangs.begin(), rangs.end()), rangs.end());
    // From the last, so that the positions still to come stay valid.
    QStringList deplacees;
    for (auto i = rangs.crbegin(); i != rangs.crend(); ++i) {
        if (*i < 0 || *i >= origine.size())
            continue;
        deplacees.prepend(origine.takeAt(*i));
    }
    if (deplacees.isEmpty())
        return;
    destination += deplacees;
    trier_entrees(destination);
}

Effacement effacer_exercices(const QString& dossier_exercices, const QStringList& entrees)
{
    Effacement resultat;
    const fichiers::Instantane dossier(dossier_exercices);
    for (const QString& entree : entrees) {
        const QString nom = nom_fichier_entree(entree);
        if (nom.isEmpty())
            continue;
        const QString chemin = dossier.chercher(nom);
        switch (lecture_seule(chemin)) {
        case LectureSeule::Absent:
            continue; // gone since the list was filled: nothing left to do
        case LectureSeule::Oui:
            resultat.proteges.append(chemin);
            continue;
        case LectureSeule::Non:
            break;
        }
        QFile fichier(chemin);
        if (!fichier.moveToTrash() && !fichier.remove())
            resultat.echecs.append(chemin);
    }
    return resultat;
}
