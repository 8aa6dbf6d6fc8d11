#include "lecture_editeur.h"

#include "classeur.h"
#include "common/c_fic.h"
#include "common/global.h"
#include "platform/cp1252.h"
#include "tableur.h"

#include <QIODevice>
#include <QStringDecoder>

namespace {

// Characters Windows-1252 cannot hold become '?', so that what the editor shows is what it saves.
// A character beyond the basic plane (an emoji) is two UTF-16 units: one '?' and one count.
QString remplacer_non_representables(const QString& texte, int& compte)
{
    QString sortie;
    sortie.reserve(texte.size());
    for (qsizetype i = 0; i < texte.size(); ++i) {
        const QChar c = texte[i];
        if (cp1252::representable(c)) {
            sortie.append(c);
            continue;
        }
        if (c.isHighSurrogate() && i + 1 < texte.size() && texte[i + 1].isLowSurrogate())
            ++i;
        sortie.append(QLatin1Char('?'));
        ++compte;
    }
    return sortie;
}

// A pair line the editor shows in two boxes and writes back as it was.
bool paire_complete(const QString& ligne)
{
    const auto paire = separer_paire(ligne);
    return paire && non_blanc(paire->first) && non_blanc(paire->second);
}

QString decoder_tableur(const QByteArray& octets)
{
    QString texte;
    if (texte_utf8(octets)) {
        QStringDecoder decodeur(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        texte = decodeur(octets);
    } else {
        texte = cp1252::decoder(octets);
    }
    if (texte.startsWith(QChar(0xFEFF)))
        texte.remove(0, 1);
    return texte;
}

// Column 1 the left item, column 2 the right one, twelve to a page: the rows of a CSV file or of
// a workbook's first sheet.
void lire_tableur(QList<QStringList> rangees, const QString& titre, LectureEditeur& l)
{
    ContenuExercice& c = l.contenu;
    if (!rangees.isEmpty() && !tableur::est_paire(rangees.first())) {
        c.titre
            = remplacer_non_representables(rangees.takeFirst().value(0).trimmed(), l.caracteres_remplaces);
        if (c.titre.isEmpty())
            c.titre = titre;
    } else {
        c.titre = titre;
    }
    const QList<tableur::Paire> paires = tableur::paires(rangees);
    l.paires_tableur = int(paires.size());
    for (qsizetype i = 0; i < paires.size(); ++i) {
        const qsizetype page = i / paires_max;
        if (page >= pages_max) {
            ++l.lignes_non_placees;
            continue;
        }
        // A row with one item missing is shown as it is, for the teacher to complete.
        c.pages[page][i % paires_max] = remplacer_non_representables(
            paires[i].gauche + QLatin1Char('|') + paires[i].droite, l.caracteres_remplaces);
    }
}

} // namespace

QString changer_separateur(QString ligne)
{
    qsizetype i = ligne.indexOf(QLatin1Char('\\'));
    if (i < 0)
        i = ligne.indexOf(QLatin1Char('/'));
    if (i >= 0)
        ligne[i] = QLatin1Char('|');
    return ligne;
}

LectureEditeur lire_exercice_editeur(const QByteArray& octets, OptionsLecture options)
{
    LectureEditeur l;
    ContenuExercice& c = l.contenu;
    c.pages = pages_vides(paires_max);
    c.taille = 1;

    if (options.accepter_tableur && classeur::peut_etre_classeur(octets)) {
        classeur::Lecture lu = classeur::lire(octets);
        if (lu.erreur != classeur::Erreur::PasClasseur) {
            l.classeur = lu.erreur;
            l.classeur_tronque = lu.tronque;
            if (lu.erreur == classeur::Erreur::Aucune)
                lire_tableur(std::move(lu.lignes), options.titre_tableur, l);
            return l;
        }
    }
    if (options.accepter_tableur) {
        const QString texte = decoder_tableur(octets);
        const QChar separateur = tableur::separateur(texte);
        if (!separateur.isNull()) {
            l.separateur_tableur = separateur;
            lire_tableur(tableur::lignes(texte, separateur), options.titre_tableur, l);
            l.lu_en_utf8 = texte_utf8(octets);
            return l;
        }
    }

    QString texte;
    if (options.accepter_utf8 && texte_utf8(octets)) {
        l.lu_en_utf8 = true;
        QStringDecoder decodeur(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        texte = decodeur(octets);
        if (texte.startsWith(QChar(0xFEFF)))
            texte.remove(0, 1);
    } else if (octets.startsWith("\xEF\xBB\xBF")) {
        // A signature on a file that is not valid UTF-8: it is no text of the exercise.
        texte = options.convertir ? cp1252::decoder_dos(octets.mid(3)) : cp1252::decoder(octets.mid(3));
        l.converti = true;
    } else {
        texte = options.convertir ? cp1252::decoder_dos(octets) : cp1252::decoder(octets);
    }
    if (options.convertir)
        l.converti = true;
    texte = remplacer_non_representables(texte, l.caracteres_remplaces);

    QStringList lignes = decouper_lignes(texte);
    if (!lignes.isEmpty())
        c.titre = lignes.takeFirst();
    int page = 1;
    int rang = 1;
    QString aide;
    for (QString ligne : std::as_const(lignes)) {
        if (options.convertir)
            ligne = changer_separateur(ligne);
        switch (genre_ligne(ligne)) {
        case GenreLigne::Paire:
            if (page <= pages_max && rang <= paires_max) {
                c.pages[page - 1][rang - 1] = ligne;
                if (non_blanc(ligne) && !paire_complete(ligne))
                    ++l.lignes_ignorees;
            } else if (non_blanc(ligne)) {
                ++l.lignes_non_placees;
            }
            ++rang;
            break;
        case GenreLigne::Saut:
            ++page;
            rang = 1;
            break;
        case GenreLigne::Marqueur: {
            const QStringView genre = QStringView(ligne).left(2);
            if (genre == QLatin1String("@C")) {
                c.consigne = ligne.mid(2);
            } else if (genre == QLatin1String("@P")) {
                // Only fonts 0 to 2 exist in the editor's menu: other digits change nothing.
                const int n = valeur_dernier(ligne);
                if (n <= 2)
                    c.police = n;
            } else if (genre == QLatin1String("@G")) {
                c.gras = !ligne.endsWith(QLatin1Char('0'));
            } else if (genre == QLatin1String("@T")) {
                const int n = valeur_dernier(ligne);
                if (n <= 2)
                    c.taille = n;
            } else if (genre == QLatin1String("@A")) {
                aide += ligne.mid(2) + QLatin1String("\r\n");
                c.a_aide = true;
            } else {
                ++l.lignes_ignorees;
            }
            break;
        }
        }
    }
    c.aide = fin_aide(aide);
    return l;
}

std::optional<LectureEditeur> lire_exercice_editeur_fichier(const QString& chemin, OptionsLecture options)
{
    const std::optional<QByteArray> octets = lire_octets(chemin);
    if (!octets)
        return std::nullopt;
    return lire_exercice_editeur(*octets, options);
}

ContenuExercice lire_exercice(const QByteArray& octets, bool convertir)
{
    OptionsLecture options;
    options.convertir = convertir;
    return lire_exercice_editeur(octets, options).contenu;
}

ContenuExercice lire_exercice(QIODevice& source, bool convertir)
{
    return lire_exercice(source.readAll(), convertir);
}

std::optional<ContenuExercice> lire_exercice_fichier(const QString& chemin, bool convertir)
{
    OptionsLecture options;
    options.convertir = convertir;
    const auto l = lire_exercice_editeur_fichier(chemin, options);
    if (!l)
        return std::nullopt;
    return l->contenu;
}
