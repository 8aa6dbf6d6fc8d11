// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#include "synthese_classe.h"

#include "common/global.h"
#include "fichier_resultats.h"
#include "groups/groupe.h"
#include "platform/fichiers.h"

#include "platform/cp1252.h"

#include <QCollator>
#include <QFileInfo>
#include <algorithm>
#include <atomic>
#include <bit>
#include <cstring>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

Niveau niveau(const ChampsResultat& r)
{
    if (r.trouvees < r.total)
        return Niveau::Incomplet;
    return r.erreurs == 0 ? Niveau::Parfait : Niveau::Complet;
}

namespace {

// Builds one pupil line by line. Each title is made a text once, then found again from the
// line's own title: a long file makes no string per line. Only the latest line of each title is
// kept, unless the whole history is asked for.
class Constructeur {
public:
    Constructeur(int index, const QString& nom, bool avec_historique)
        : historique(avec_historique)
    {
        eleve.index = index;
        eleve.nom = nom;
    }

    void ligne(QStringView texte, int* ecartees)
    {
        ColonnesResultat c;
        if (!lire_colonnes(texte, c)) {
            if (ecartees && non_blanc(texte.toString()))
                ++*ecartees;
            return;
        }
        compter(position(titre_resultat(texte)), c);
    }

    // A line of the file's bytes: its title is known by the 45 bytes of its field.
    void ligne(QByteArrayView octets, int* ecartees)
    {
        ColonnesResultat c;
        if (!lire_colonnes(octets, c)) {
            if (ecartees && std::any_of(octets.begin(), octets.end(), [](char o) { return o != ' '; }))
                ++*ecartees;
            return;
        }
        compter(titre_du_champ(octets.data() + debut_champ_titre, octets), c);
    }

    EleveSynthese fin()
    {
        for (int k = 0; k < titres.size(); ++k) {
            Dernier d;
            d.resultat = champs_sans_titre(comptes[size_t(k)].dernier);
            d.resultat.titre = titres[k];
            d.essais = comptes[size_t(k)].essais;
            eleve.par_titre.insert(titres[k], d);
        }
        return std::move(eleve);
    }

private:
    void compter(int k, const ColonnesResultat& c)
    {
        // Lines come in file order: on the same day the later line wins.
        Compte& compte = comptes[size_t(k)];
        if (++compte.essais == 1 || c.jour >= compte.dernier.jour)
            compte.dernier = c;
        if (historique) {
            ChampsResultat r = champs_sans_titre(c);
            r.titre = titres[k];
            eleve.historique.append(std::move(r));
        }
    }

    // The 45 bytes of a title field as six overlapping words, for hashing and comparing it
    // without a call per line.
    static constexpr int mots[] = { 0, 8, 16, 24, 32, largeur_champ_titre - 8 };
    static quint64 mot(const char* champ, int m)
    {
        quint64 w;
        std::memcpy(&w, champ + m, sizeof w);
        return w;
    }
    static quint64 hacher_champ(const char* champ)
    {
        // The words mixed side by side, then spread once: no chain of multiplications.
        quint64 h = 0;
        for (int k = 0; k < 6; ++k)
            h ^= std::rotl(mot(champ, mots[k]), 11 * k);
        h *= 0x9E3779B97F4A7C15u;
        return h ^ (h >> 29);
    }
    static bool memes_champs(const char* a, const char* b)
    {
        quint64 difference = 0;
        for (int m : mots)
            difference |= mot(a, m) ^ mot(b, m);
        return difference == 0;
    }

    // The title of a field of the file: found by its bytes, or made a text the first time.
    int titre_du_champ(const char* champ, QByteArrayView ligne)
    {
        const quint64 h = hacher_champ(champ);
        std::size_t i = h & (table.size() - 1);
        for (; table[i].champ >= 0; i = (i + 1) & (table.size() - 1))
            if (table[i].hache == h && memes_champs(champs_lus.constData() + table[i].champ, champ))
                return table[i].titre;
        const QByteArrayView titre = titre_resultat(ligne);
        const int k = position(cp1252::decoder(titre.data(), titre.size()));
        table[i] = { h, int(champs_lus.size()), k };
        champs_lus.append(champ, largeur_champ_titre);
        if (2 * std::size_t(++occupees) > table.size())
            agrandir();
        return k;
    }

    void agrandir()
    {
        std::vector<Case> ancienne(table.size() * 2);
        ancienne.swap(table);
        for (const Case& c : ancienne)
            if (c.champ >= 0) {
                std::size_t i = c.hache & (table.size() - 1);
                while (table[i].champ >= 0)
                    i = (i + 1) & (table.size() - 1);
                table[i] = c;
            }
    }

    int position(QStringView titre)
    {
        const size_t h = qHash(titre);
        for (auto it = index.constFind(h); it != index.cend() && it.key() == h; ++it)
            if (titres[*it] == titre)
                return *it;
        titres.append(titre.toString());
        comptes.emplace_back();
        index.insert(h, int(titres.size()) - 1);
        return int(titres.size()) - 1;
    }

    const bool historique;
    EleveSynthese eleve;
    QStringList titres;
    // Per title, in the order of titres: its latest line and its number of lines. A plain
    // vector: this is touched once per line of the file.
    struct Compte {
        ColonnesResultat dernier;
        int essais = 0;
    };
    std::vector<Compte> comptes;
    QMultiHash<size_t, int> index;
    // Title fields as found in the file, end to end, each with its title in an open-addressing
    // table: fields padded differently that hold the same title are the same exercise.
    struct Case {
        quint64 hache = 0;
        int champ = -1; // where in champs_lus, -1: free
        int titre = 0;
    };
    QByteArray champs_lus;
    std::vector<Case> table = std::vector<Case>(64);
    int occupees = 0;
};

} // namespace

EleveSynthese synthese_eleve(int index, const QString& nom, const QStringList& lignes, int* ecartees)
{
    Constructeur c(index, nom, true);
    for (const QString& ligne : lignes)
        c.ligne(QStringView(ligne), ecartees);
    return c.fin();
}

QList<ChampsResultat> historique_eleve(const EleveSynthese& eleve)
{
    if (eleve.chemin.isEmpty())
        return eleve.historique;
    Constructeur c(eleve.index, eleve.nom, true);
    if (!parcourir_octets_resultats(eleve.chemin, [&](QByteArrayView ligne) { c.ligne(ligne, nullptr); }))
        return {};
    return c.fin().historique;
}

void ajouter_eleve(SyntheseClasse& classe, EleveSynthese eleve)
{
    if (eleve.par_titre.isEmpty())
        return;
    const QCollator collateur { QLocale(QLocale::French, QLocale::France) };
    for (auto it = eleve.par_titre.cbegin(); it != eleve.par_titre.cend(); ++it) {
        const auto place = std::lower_bound(classe.titres.begin(), classe.titres.end(), it.key(),
            [&](const QString& a, const QString& b) { return collateur.compare(a, b) < 0; });
        if (place == classe.titres.end() || *place != it.key())
            classe.titres.insert(place, it.key());
    }
    classe.eleves.append(std::move(eleve));
}

SyntheseClasse lire_synthese(const QString& chemin_bilan, const QString& code_exercice, int num_classe,
    const QStringList& noms, const QString& sans_nom)
{
    // The group's files, looked up once: most cells of a class have none.
    QHash<QString, QString> presents;
    const QString motif
        = code_exercice + QLatin1Char('_') + deux_chiffres(num_classe) + QStringLiteral("??.DAT");
    for (const QString& n : fichiers::lister(chemin_bilan, motif, false))
        presents.insert(n.toUpper(), n);

    struct Lecture {
        int index;
        QString nom;
        QString chemin;
        std::optional<EleveSynthese> eleve;
        int ecartees = 0;
    };
    std::vector<Lecture> lectures;
    for (int index = 0; index < nombre_eleves; ++index) {
        const auto trouve
            = presents.constFind(nom_fichier_resultats(code_exercice, num_classe, index).toUpper());
        if (trouve == presents.cend())
            continue;
        QString nom = index < noms.size() ? oter_blancs(noms[index]) : QString();
        if (nom.isEmpty())
            nom = sans_nom + QLatin1Char(' ') + deux_chiffres(index + 1);
        lectures.push_back({ index, nom, fichiers::joindre(chemin_bilan, *trouve), std::nullopt, 0 });
    }

    // The files are read on a few threads, each taking the next file left; each pupil is built
    // apart and the class is put together in cell order afterwards, so nothing depends on which
    // thread read what.
    std::atomic<std::size_t> suivante { 0 };
    auto lire = [&]() {
        for (std::size_t t; (t = suivante++) < lectures.size();) {
            Lecture& l = lectures[t];
            Constructeur c(l.index, l.nom, false);
            if (parcourir_octets_resultats(
                    l.chemin, [&](QByteArrayView ligne) { c.ligne(ligne, &l.ecartees); })) {
                l.eleve = c.fin();
                l.eleve->chemin = l.chemin;
            }
        }
    };
    std::vector<std::thread> aides;
    for (int k = 1; k < fils_lecture_synthese && std::size_t(k) < lectures.size(); ++k) {
        try {
            aides.emplace_back(lire);
        } catch (const std::system_error&) {
            // No more threads to be had: those running read every file.
            break;
        }
    }
    lire();
    for (std::thread& aide : aides)
        aide.join();

    SyntheseClasse classe;
    for (Lecture& l : lectures) {
        classe.lignes_ecartees += l.ecartees;
        if (l.eleve)
            ajouter_eleve(classe, std::move(*l.eleve));
    }
    return classe;
}

const Dernier* dernier(const EleveSynthese& eleve, const QString& titre)
{
    const auto it = eleve.par_titre.constFind(titre);
    return it == eleve.par_titre.cend() ? nullptr : &*it;
}

namespace {

// Negative when a is the better result, positive when b is, 0 when they are alike.
int comparer_resultats(const ChampsResultat& a, const ChampsResultat& b)
{
    // Shares found compared without division: a.trouvees / a.total against b's.
    const qint64 part_a = qint64(a.trouvees) * b.total, part_b = qint64(b.trouvees) * a.total;
    if (part_a != part_b)
        return part_a > part_b ? -1 : 1;
    if (a.erreurs != b.erreurs)
        return a.erreurs < b.erreurs ? -1 : 1;
    if (a.aides != b.aides)
        return a.aides < b.aides ? -1 : 1;
    if (a.secondes != b.secondes)
        return a.secondes < b.secondes ? -1 : 1;
    return 0;
}

// Sorts positions 0..n-1: by text, or by result where results exist (the missing last), ties
// kept in text order.
template <typename Texte, typename Resultat>
QList<int> ordonner(int n, Texte texte, Resultat resultat, bool par_texte, bool inverse)
{
    QList<int> ordre(n);
    for (int i = 0; i < n; ++i)
        ordre[i] = i;
    QCollator collateur { QLocale(QLocale::French, QLocale::France) };
    collateur.setNumericMode(true);
    std::stable_sort(ordre.begin(), ordre.end(), [&](int a, int b) {
        const int c = collateur.compare(texte(a), texte(b));
        return par_texte && inverse ? c > 0 : c < 0;
    });
    if (par_texte)
        return ordre;
    std::stable_sort(ordre.begin(), ordre.end(), [&](int a, int b) {
        const ChampsResultat* ra = resultat(a);
        const ChampsResultat* rb = resultat(b);
        if (!ra || !rb)
            return ra && !rb;
        const int c = comparer_resultats(*ra, *rb);
        return inverse ? c > 0 : c < 0;
    });
    return ordre;
}

} // namespace

QList<int> ordre_eleves(const SyntheseClasse& classe, int titre, bool inverse)
{
    const bool par_nom = titre < 0 || titre >= classe.titres.size();
    const QString cle = par_nom ? QString() : classe.titres[titre];
    return ordonner(
        int(classe.eleves.size()), [&](int i) { return classe.eleves[i].nom; },
        [&](int i) -> const ChampsResultat* {
            const Dernier* d = dernier(classe.eleves[i], cle);
            return d ? &d->resultat : nullptr;
        },
        par_nom, inverse);
}

QList<int> ordre_titres(const SyntheseClasse& classe, int eleve, bool inverse)
{
    const bool par_titre = eleve < 0 || eleve >= classe.eleves.size();
    return ordonner(
        int(classe.titres.size()), [&](int i) { return classe.titres[i]; },
        [&](int i) -> const ChampsResultat* {
            const Dernier* d = dernier(classe.eleves[eleve], classe.titres[i]);
            return d ? &d->resultat : nullptr;
        },
        par_titre, inverse);
}

QString champ_csv(const QString& texte)
{
    static const QString guillemet = QStringLiteral("\"");
    // A name or a title that a spreadsheet would take for a formula stays text: it is written
    // after an apostrophe, so that no file of results can run anything on opening.
    const bool formule = !texte.isEmpty() && QStringLiteral("=+-@\t\r").contains(texte.front());
    if (!formule && !texte.contains(QLatin1Char(';')) && !texte.contains(QLatin1Char('"'))
        && !texte.contains(QLatin1Char('\r')) && !texte.contains(QLatin1Char('\n')))
        return texte;
    const QString contenu = (formule ? QStringLiteral("'") : QString()) + texte;
    return guillemet + QString(contenu).replace(guillemet, QStringLiteral("\"\"")) + guillemet;
}

QByteArray csv_synthese(const SyntheseClasse& classe, const QStringList& entetes,
    const QList<int>& ordre_lignes, const QList<int>& ordre_colonnes)
{
    const QString fin = QStringLiteral("\r\n");
    const QChar sep = QLatin1Char(';');
    QString texte;
    QStringList champs;
    for (const QString& e : entetes)
        champs << champ_csv(e);
    texte += champs.join(sep) + fin;
    for (int l : ordre_lignes) {
        const EleveSynthese& eleve = classe.eleves[l];
        for (int c : ordre_colonnes) {
            const Dernier* d = dernier(eleve, classe.titres[c]);
            if (!d)
                continue;
            const ChampsResultat& r = d->resultat;
            champs
                = { champ_csv(eleve.nom), champ_csv(r.titre), r.date.toString(QStringLiteral("dd/MM/yyyy")),
                      QString::number(r.trouvees), QString::number(r.total), QString::number(r.aides),
                      QString::number(r.erreurs), QString::number(r.secondes), QString::number(d->essais) };
            texte += champs.join(sep) + fin;
        }
    }
    return QByteArray("\xEF\xBB\xBF") + texte.toUtf8();
}

QString nom_fichier_export(const QString& nom_classe, const QDate& jour)
{
    QString sur;
    for (const QChar c : oter_blancs(nom_classe)) {
        const bool interdit
            = c.unicode() < 0x20 || c.unicode() == 0x7F || QStringLiteral("/\\:*?\"<>|").contains(c);
        sur += interdit ? QLatin1Char('_') : c;
    }
    // A name with no length limit must still leave room for the rest within a file name's limit.
    sur.truncate(100);
    const QString date = jour.toString(QStringLiteral("yyyy-MM-dd"));
    if (sur.isEmpty())
        return QStringLiteral("ZUMI-") + date + QStringLiteral(".csv");
    return QStringLiteral("ZUMI-") + sur + QLatin1Char('-') + date + QStringLiteral(".csv");
}

QString chemin_export_libre(const QString& dossier, const QString& nom)
{
    const QString base = nom.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive) ? nom.chopped(4) : nom;
    QString candidat = nom;
    const fichiers::Instantane lu(dossier);
    for (int n = 2; candidat.isEmpty() || lu.contient(candidat); ++n)
        candidat = base + QLatin1Char('-') + QString::number(n) + QStringLiteral(".csv");
    return fichiers::joindre(dossier, candidat);
}
