#include "synthese_classe.h"

#include "common/global.h"
#include "fichier_resultats.h"
#include "groups/groupe.h"
#include "platform/fichiers.h"

#include <QCollator>
#include <QFileInfo>
#include <algorithm>

Niveau niveau(const ChampsResultat& r)
{
    if (r.trouvees < r.total)
        return Niveau::Incomplet;
    return r.erreurs == 0 ? Niveau::Parfait : Niveau::Complet;
}

namespace {

// Builds one pupil line by line. Each title is copied once, then found again from the line's own
// text by its hash: a long file makes no string per line.
class Constructeur {
public:
    Constructeur(int index, const QString& nom)
    {
        eleve.index = index;
        eleve.nom = nom;
    }

    void ligne(QStringView texte, int* ecartees)
    {
        ChampsResultat champs;
        QStringView titre;
        if (!lire_champs(texte, champs, &titre)) {
            if (ecartees && non_blanc(texte.toString()))
                ++*ecartees;
            return;
        }
        const int k = position(titre);
        champs.titre = titres[k];
        Dernier& d = derniers[k];
        ++d.essais;
        // Lines come in file order: on the same day the later line wins.
        if (d.essais == 1 || champs.date >= d.resultat.date)
            d.resultat = champs;
        eleve.historique.append(std::move(champs));
    }

    EleveSynthese fin()
    {
        for (int k = 0; k < titres.size(); ++k)
            eleve.par_titre.insert(titres[k], derniers[k]);
        return std::move(eleve);
    }

private:
    int position(QStringView titre)
    {
        const size_t h = qHash(titre);
        for (auto it = index.constFind(h); it != index.cend() && it.key() == h; ++it)
            if (titres[*it] == titre)
                return *it;
        titres.append(titre.toString());
        derniers.append(Dernier());
        index.insert(h, int(titres.size()) - 1);
        return int(titres.size()) - 1;
    }

    EleveSynthese eleve;
    QStringList titres;
    QList<Dernier> derniers;
    QMultiHash<size_t, int> index;
};

} // namespace

EleveSynthese synthese_eleve(int index, const QString& nom, const QStringList& lignes, int* ecartees)
{
    Constructeur c(index, nom);
    for (const QString& ligne : lignes)
        c.ligne(ligne, ecartees);
    return c.fin();
}

void ajouter_eleve(SyntheseClasse& classe, EleveSynthese eleve)
{
    if (eleve.historique.isEmpty())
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
    SyntheseClasse classe;
    // The group's files, looked up once: most cells of a class have none.
    QHash<QString, QString> presents;
    const QString motif
        = code_exercice + QLatin1Char('_') + deux_chiffres(num_classe) + QStringLiteral("??.DAT");
    for (const QString& n : fichiers::lister(chemin_bilan, motif, false))
        presents.insert(n.toUpper(), n);

    for (int index = 0; index < nombre_eleves; ++index) {
        const auto trouve
            = presents.constFind(nom_fichier_resultats(code_exercice, num_classe, index).toUpper());
        if (trouve == presents.cend())
            continue;
        QString nom = index < noms.size() ? oter_blancs(noms[index]) : QString();
        if (nom.isEmpty())
            nom = sans_nom + QLatin1Char(' ') + deux_chiffres(index + 1);
        Constructeur c(index, nom);
        if (parcourir_resultats(fichiers::joindre(chemin_bilan, *trouve),
                [&](QStringView ligne) { c.ligne(ligne, &classe.lignes_ecartees); }))
            ajouter_eleve(classe, c.fin());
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
