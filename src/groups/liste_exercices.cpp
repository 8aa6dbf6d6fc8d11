#include "liste_exercices.h"

#include "common/c_fic.h"
#include "common/global.h"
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

int valeur_chiffre(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ? c.unicode() - '0' : 0;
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

QStringList lister_exercices(const QString& dossier, const QString& motif)
{
    QStringList entrees;
    // Unsorted: the entries are sorted once, by title, below.
    const QStringList noms = fichiers::lister(dossier, motif, false);
    entrees.reserve(noms.size());
    for (const QString& nom : noms) {
        // The listing gave the exact name: no case-insensitive lookup is needed. Only the first
        // line: a folder of thousands of exercises must list at once.
        if (const auto titre = lire_premiere_ligne_exacte(fichiers::joindre(dossier, nom)))
            entrees.append(ligne_exercice(*titre, nom));
    }
    trier_entrees(entrees);
    return entrees;
}

std::optional<ListeClasse> lire_liste_classe(const QString& chemin_lst, const QString& dossier_exercices)
{
    const std::optional<QStringList> lignes = lire_lignes(chemin_lst);
    if (!lignes)
        return std::nullopt;
    ListeClasse liste;
    if (!lignes->isEmpty()) {
        liste.ligne_options = true;
        const QString& options = lignes->first();
        if (!options.isEmpty()) {
            liste.option_son = valeur_chiffre(options.front()) != 0 ? 1 : 0;
            liste.option_impression = valeur_chiffre(options.back()) != 0 ? 1 : 0;
        }
    }
    QSet<QString> presents;
    const QStringList noms
        = QDir(dossier_exercices).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Unsorted);
    for (const QString& n : noms)
        presents.insert(n.toUpper());
    for (qsizetype i = 1; i < lignes->size(); ++i) {
        const QString& entree = lignes->at(i);
        const QString nom = nom_fichier_entree(entree);
        if (nom_simple(nom) && presents.contains(nom.toUpper()))
            liste.entrees.append(entree);
    }
    trier_entrees(liste.entrees);
    return liste;
}
