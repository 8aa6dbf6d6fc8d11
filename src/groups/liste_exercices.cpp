// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#include "liste_exercices.h"

#include "common/c_fic.h"
#include "common/global.h"
#include "platform/cp1252.h"
#include "platform/fichiers.h"

#include <QCollator>
#include <QCollatorSortKey>
#include <QDir>
#include <QFile>
#include <QSet>
#include <algorithm>
#include <numeric>
#include <vector>

namespace {

bool est_chiffre(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

int valeur_chiffre(QChar c)
{
    return est_chiffre(c) ? c.unicode() - '0' : 0;
}

// A list file is hand-editable: a name that leaves the exercise folder is not an exercise.
bool nom_simple(const QString& nom)
{
    return !nom.isEmpty() && !nom.contains(QLatin1Char('/')) && !nom.contains(QLatin1Char('\\'))
        && !nom.contains(QLatin1String(".."));
}

} // namespace

QString ligne_exercice(const QString& titre, const QString& nom_fichier)
{
    return cadrer_gauche(oter_caractere(titre, QStringLiteral("\"")), colonne_nom_fichier)
        + nom_fichier.toUpper();
}

QString nom_fichier_entree(const QString& entree)
{
    QString nom = entree.mid(colonne_nom_fichier);
    while (nom.endsWith(QLatin1Char(' ')))
        nom.chop(1);
    return nom;
}

void trier_entrees(QStringList& entrees)
{
    QCollator collateur { QLocale(QLocale::French, QLocale::France) };
    collateur.setCaseSensitivity(Qt::CaseInsensitive);
    // One key per entry: comparing keys is much cheaper than collating strings each time.
    std::vector<QCollatorSortKey> cles;
    cles.reserve(entrees.size());
    for (const QString& e : std::as_const(entrees))
        cles.push_back(collateur.sortKey(e));
    std::vector<qsizetype> ordre(entrees.size());
    std::iota(ordre.begin(), ordre.end(), 0);
    std::stable_sort(ordre.begin(), ordre.end(), [&](qsizetype a, qsizetype b) {
        const int c = cles[a].compare(cles[b]);
        return c != 0 ? c < 0 : entrees[a] < entrees[b];
    });
    QStringList triees;
    triees.reserve(entrees.size());
    for (qsizetype i : ordre)
        triees.append(entrees[i]);
    entrees = std::move(triees);
}

bool nom_retrouvable(const fichiers::Instantane& dossier, const QString& nom)
{
    const QString capitales = nom.toUpper();
    for (QChar c : capitales)
        if (!cp1252::representable(c))
            return false;
    return dossier.chercher(capitales) == fichiers::joindre(dossier.dossier(), nom);
}

QStringList lister_exercices(const QString& dossier, const QString& motif, int* mis_de_cote)
{
    QStringList entrees;
    int ecartes = 0;
    const fichiers::Instantane contenu(dossier);
    // Unsorted: the entries are sorted once, by title, below.
    const QStringList noms = contenu.lister(motif, false);
    entrees.reserve(noms.size());
    for (const QString& nom : noms) {
        if (!nom_retrouvable(contenu, nom)) {
            ++ecartes;
            continue;
        }
        // The listing gave the exact name: no case-insensitive lookup is needed. Only the first
        // line: a folder of thousands of exercises must list at once.
        if (const auto titre = lire_premiere_ligne_exacte(fichiers::joindre(dossier, nom)))
            entrees.append(ligne_exercice(*titre, nom));
    }
    trier_entrees(entrees);
    if (mis_de_cote)
        *mis_de_cote = ecartes;
    return entrees;
}

std::optional<ListeClasse> lire_liste_classe(const QString& chemin_lst, const QString& dossier_exercices)
{
    const std::optional<QStringList> lignes = lire_lignes(chemin_lst);
    if (!lignes)
        return std::nullopt;
    ListeClasse liste;
    if (!lignes->isEmpty()) {
        QString options = lignes->first();
        // The signature some editors put before a UTF-8 text, read as Windows-1252.
        static const QString signature = QStringLiteral("\u00EF\u00BB\u00BF");
        if (options.startsWith(signature))
            options.remove(0, signature.size());
        options = options.trimmed();
        // Anything else is no option line: the group keeps the options of a group without one.
        if (!options.isEmpty() && est_chiffre(options.front()) && est_chiffre(options.back())) {
            liste.option_son = valeur_chiffre(options.front()) != 0 ? 1 : 0;
            liste.option_impression = valeur_chiffre(options.back()) != 0 ? 1 : 0;
        }
    }
    const fichiers::Instantane dossier(dossier_exercices);
    QSet<QString> pris;
    for (qsizetype i = 1; i < lignes->size(); ++i) {
        const QString& entree = lignes->at(i);
        const QString nom = nom_fichier_entree(entree);
        // The same lookup as the road's: an entry shown is an entry that opens.
        // The folder's reading tells what is a plain file: no file is opened for the list.
        if (!nom_simple(nom) || !dossier.est_fichier(nom))
            continue;
        const QString reel = dossier.chercher(nom);
        if (pris.contains(reel))
            continue;
        pris.insert(reel);
        liste.entrees.append(entree);
    }
    trier_entrees(liste.entrees);
    return liste;
}
