// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#include "lecture_editeur.h"

#include "classeur.h"
#include "common/c_fic.h"
#include "common/global.h"
#include "platform/cp1252.h"
#include "tableur.h"
#include "typographie.h"

#include <algorithm>
#include <array>
#include <utility>

#include <QFileInfo>
#include <QIODevice>
#include <QStringDecoder>

namespace {

// Characters Windows-1252 cannot hold take their equivalent or become '?', so that what the
// editor shows is what it saves.
QString remplacer_non_representables(QStringView texte, LectureEditeur& l)
{
    typographie::Adaptation a = typographie::adapter(texte);
    l.caracteres_remplaces += a.remplaces;
    l.caracteres_equivalents += a.equivalents;
    return std::move(a.texte);
}

// A pair line the editor shows in two boxes and writes back as it was.
bool paire_complete(const QString& ligne)
{
    const auto paire = separer_paire(ligne);
    return paire && non_blanc(paire->first) && non_blanc(paire->second);
}

// The text of UTF-16 bytes: with a signature (little- or big-endian), or without one when
// NUL bytes fill every other place, as ASCII letters give them. Nothing for other bytes, or
// when the text would hold NUL or many control characters (then it is no text).
std::optional<QString> decoder_utf16(const QByteArray& octets)
{
    std::optional<QStringDecoder::Encoding> codage;
    qsizetype debut = 0;
    if (octets.startsWith("\xFF\xFE")) {
        codage = QStringDecoder::Utf16LE;
        debut = 2;
    } else if (octets.startsWith("\xFE\xFF")) {
        codage = QStringDecoder::Utf16BE;
        debut = 2;
    } else if (octets.size() >= 2 && octets.size() % 2 == 0) {
        qsizetype pairs = 0, impairs = 0;
        for (qsizetype i = 0; i < octets.size(); i += 2) {
            pairs += octets[i] == 0;
            impairs += octets[i + 1] == 0;
        }
        const qsizetype unites = octets.size() / 2;
        if (impairs * 2 >= unites && pairs * 20 <= impairs)
            codage = QStringDecoder::Utf16LE;
        else if (pairs * 2 >= unites && impairs * 20 <= pairs)
            codage = QStringDecoder::Utf16BE;
    }
    if (!codage || (octets.size() - debut) % 2 != 0)
        return std::nullopt;
    QStringDecoder decodeur(*codage, QStringDecoder::Flag::Stateless);
    QString texte = decodeur(QByteArrayView(octets).sliced(debut));
    if (decodeur.hasError() || !texte_lisible(texte))
        return std::nullopt;
    if (texte.startsWith(QChar(0xFEFF)))
        texte.remove(0, 1);
    return texte;
}

// A spreadsheet's text list: UTF-8 when it is valid UTF-8, else DOS or Windows-1252 as its
// letters show, the teacher's box deciding when they do not.
QString decoder_tableur(const QByteArray& octets, bool convertir, LectureEditeur& l)
{
    QString texte;
    if (texte_utf8(octets)) {
        QStringDecoder decodeur(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        texte = decodeur(octets);
    } else {
        // A signature on bytes that are not UTF-8 is no text of the list.
        const QByteArray sans = octets.startsWith("\xEF\xBB\xBF") ? octets.mid(3) : octets;
        const bool dos = dos_probable(sans).value_or(convertir);
        texte = dos ? cp1252::decoder_dos(sans) : cp1252::decoder(sans);
        l.lu_en_dos = dos && std::any_of(sans.cbegin(), sans.cend(), [](char o) { return uchar(o) >= 0x80; });
    }
    if (texte.startsWith(QChar(0xFEFF)))
        texte.remove(0, 1);
    return texte;
}

// Every line after the first is an exercise's: a pair with "|" (or, from DOS, "\"), a page
// separator or a marker; and one at least is a pair. Such a text is an exercise whatever
// separator its lines hold; a "|" here and there is a list's cell.
bool ressemble_exercice(const QString& texte, bool convertir)
{
    bool premiere = true;
    bool paire = false;
    bool autre = false;
    pour_chaque_ligne(QStringView(texte), [&](QStringView vue) {
        if (std::exchange(premiere, false) || autre)
            return;
        const QString ligne = vue.toString();
        if (!non_blanc(ligne) || genre_ligne(ligne) != GenreLigne::Paire)
            return;
        if (ligne.contains(QLatin1Char('|')) || (convertir && ligne.contains(QLatin1Char('\\'))))
            paire = true;
        else
            autre = true;
    });
    return paire && !autre;
}

// "|" cannot stay inside an item: it would cut the pair when the exercise is read again.
QString sans_barre(QString texte, LectureEditeur& l)
{
    const qsizetype n = texte.count(QLatin1Char('|'));
    if (n > 0) {
        texte.replace(QLatin1Char('|'), QChar(barre_remplacee));
        l.barres_remplacees += int(n);
    }
    return texte;
}

// A row that looks like column headings rather than a pair: both cells begin with a capital,
// and most cells below them in each column do not.
bool ressemble_entete(const QList<QStringList>& rangees, qsizetype premiere)
{
    const QStringList& r = rangees[premiere];
    const auto capitale = [](const QString& t) {
        const QString n = t.trimmed();
        return !n.isEmpty() && n[0].isUpper();
    };
    if (!capitale(r[0]) || !capitale(r[1]))
        return false;
    qsizetype suivantes = 0;
    std::array<qsizetype, 2> sans_capitale {};
    for (qsizetype i = premiere + 1; i < rangees.size(); ++i) {
        if (!tableur::est_paire(rangees[i]))
            continue;
        ++suivantes;
        for (int k = 0; k < 2; ++k)
            if (!capitale(rangees[i][k]))
                ++sans_capitale[size_t(k)];
    }
    return suivantes >= 2 && sans_capitale[0] * 2 > suivantes && sans_capitale[1] * 2 > suivantes;
}

} // namespace

void lire_rangees(QList<QStringList> rangees, const OptionsLecture& options, LectureEditeur& l)
{
    ContenuExercice& c = l.contenu;
    l.depuis_rangees = true;
    c.titre = options.titre_tableur;
    qsizetype premiere = 0;
    // A first row that is no pair holds the title: in its first cell, or in the second when
    // the first is empty.
    if (!rangees.isEmpty() && !tableur::est_paire(rangees.first())) {
        const QStringList& r = rangees.first();
        QString titre = r.value(0).trimmed();
        if (titre.isEmpty())
            titre = r.value(1).trimmed();
        if (!titre.isEmpty())
            c.titre = remplacer_non_representables(titre, l);
        premiere = 1;
        l.vide = titre.isEmpty();
    }
    for (qsizetype i = premiere; i < rangees.size(); ++i)
        for (qsizetype k = 0; k < std::min<qsizetype>(2, rangees[i].size()); ++k)
            rangees[i][k] = sans_barre(rangees[i][k], l);
    if (premiere < rangees.size() && tableur::est_paire(rangees[premiere])
        && ressemble_entete(rangees, premiere)) {
        l.entete = { rangees[premiere][0].trimmed(), rangees[premiere][1].trimmed() };
        if (options.entete_ecartee)
            ++premiere;
    }
    for (qsizetype i = premiere; i < rangees.size(); ++i)
        for (qsizetype k = 2; k < rangees[i].size(); ++k)
            if (non_blanc(rangees[i][k])) {
                ++l.colonnes_en_trop;
                break;
            }
    const QList<tableur::Paire> paires = tableur::paires(rangees.mid(premiere));
    l.paires_tableur = int(paires.size());
    l.vide = (rangees.isEmpty() || l.vide) && paires.isEmpty();
    for (qsizetype i = 0; i < paires.size(); ++i) {
        const qsizetype page = i / paires_max;
        if (page >= pages_max) {
            ++l.lignes_non_placees;
            continue;
        }
        // A row with one item missing is shown as it is, for the teacher to complete.
        c.pages[page][i % paires_max]
            = remplacer_non_representables(paires[i].gauche + QLatin1Char('|') + paires[i].droite, l);
    }
}

QString changer_separateur(QString ligne)
{
    qsizetype i = ligne.indexOf(QLatin1Char('\\'));
    if (i < 0)
        i = ligne.indexOf(QLatin1Char('/'));
    if (i >= 0)
        ligne[i] = QLatin1Char('|');
    return ligne;
}

bool octets_editeur(const QByteArray& octets)
{
    return decoder_utf16(octets) || octets_texte(octets);
}

bool texte_lisible(QStringView texte)
{
    qsizetype controles = 0;
    for (const QChar c : texte) {
        const char16_t u = c.unicode();
        if (u == 0)
            return false;
        if ((u < 0x20 && u != '\t' && u != '\n' && u != '\r' && u != '\f' && u != 0x1A) || u == 0x7F)
            ++controles;
    }
    return controles * 10 <= texte.size();
}

std::optional<bool> dos_probable(QByteArrayView octets)
{
    const auto minuscule = [](uchar o) { return o >= 'a' && o <= 'z'; };
    // Bytes that are DOS's small accented letters (é â ä à ç ê ë è ï î ô ö û ù) and in
    // Windows-1252 marks and signs that have no place inside a word.
    const auto lettre_dos = [](uchar o) {
        return (o >= 0x82 && o <= 0x85) || (o >= 0x87 && o <= 0x8C) || o == 0x93 || o == 0x94 || o == 0x96
            || o == 0x97;
    };
    qsizetype dos = 0, windows = 0;
    for (qsizetype i = 0; i < octets.size(); ++i) {
        const auto o = uchar(octets[i]);
        if (o < 0x80)
            continue;
        const uchar avant = i > 0 ? uchar(octets[i - 1]) : ' ';
        const uchar apres = i + 1 < octets.size() ? uchar(octets[i + 1]) : ' ';
        const bool entre = minuscule(avant) && minuscule(apres);
        const bool contre = minuscule(avant) || minuscule(apres);
        if (o == 0x81 || o == 0x8D || o == 0x8F || o == 0x90 || o == 0x9D) {
            ++dos; // no character in Windows-1252
        } else if (lettre_dos(o)) {
            // é, ç, ê and è also begin and end words: "été", "ça".
            if (entre || (contre && (o == 0x82 || o == 0x87 || o == 0x88 || o == 0x8A)))
                ++dos;
        } else if (contre && o >= 0xC0 && o != 0xD7 && o != 0xF7) {
            // Windows-1252's accented letters, capitals and small ones, beside a small letter;
            // under DOS box drawing and signs, apart from DOS's own capitals (Ê Ë È Í Î Ï Ì Ã).
            const bool capitale_dos = o == 0xC7 || (o >= 0xD2 && o <= 0xD8) || o == 0xDE;
            if (!capitale_dos)
                ++windows;
        }
    }
    if (dos == windows)
        return std::nullopt;
    return dos > windows;
}

LectureEditeur lire_exercice_editeur(const QByteArray& octets, OptionsLecture options)
{
    LectureEditeur l;
    ContenuExercice& c = l.contenu;
    c.pages = pages_vides(paires_max);
    c.taille = 1;

    if (options.accepter_tableur && classeur::peut_etre_classeur(octets)) {
        if (octets.size() > octets_max_classeur) {
            l.trop_grand = octets.size();
            return l;
        }
        classeur::Lecture lu = classeur::lire(octets);
        if (lu.erreur != classeur::Erreur::PasClasseur) {
            l.classeur = lu.erreur;
            l.liste_tronquee = lu.tronque;
            for (const classeur::Cellule& f : std::as_const(lu.formules_sans_valeur))
                if (f.colonne < 2)
                    l.formules_sans_valeur << classeur::nom_cellule(f);
            if (lu.erreur == classeur::Erreur::Aucune)
                lire_rangees(std::move(lu.lignes), options, l);
            return l;
        }
    }
    if (octets.size() > octets_max_texte) {
        l.trop_grand = octets.size();
        return l;
    }
    // UTF-16 is never taken for anything else: it is read whatever the options.
    const std::optional<QString> utf16 = decoder_utf16(octets);
    l.lu_en_utf16 = bool(utf16);
    if (options.accepter_tableur) {
        LectureEditeur essai = l;
        const QString texte = utf16 ? *utf16 : decoder_tableur(octets, options.convertir, essai);
        const QChar separateur = tableur::separateur(texte);
        if (!separateur.isNull() && !ressemble_exercice(texte, options.convertir)) {
            l = std::move(essai);
            l.separateur_tableur = separateur;
            bool tronque = false;
            lire_rangees(tableur::lignes(texte, separateur, &tronque), options, l);
            l.liste_tronquee = tronque;
            l.lu_en_utf8 = !utf16 && texte_utf8(octets);
            return l;
        }
    }

    QString texte;
    if (utf16) {
        texte = *utf16;
    } else if (options.accepter_utf8 && texte_utf8(octets)) {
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
    texte = remplacer_non_representables(texte, l);
    l.vide = texte.trimmed().isEmpty();

    // Line by line, without a list of them all: a file of line breaks alone has millions.
    bool titre_lu = false;
    int page = 1;
    int rang = 1;
    QString aide;
    pour_chaque_ligne(QStringView(texte), [&](QStringView vue) {
        QString ligne = vue.toString();
        if (!std::exchange(titre_lu, true)) {
            c.titre = ligne;
            return;
        }
        if (options.convertir)
            ligne = changer_separateur(ligne);
        switch (genre_ligne(ligne)) {
        case GenreLigne::Paire:
            if (page <= pages_max && rang <= paires_max) {
                c.pages[page - 1][rang - 1] = ligne;
                if (non_blanc(ligne) && !separer_paire(ligne))
                    ++l.lignes_ignorees;
                else if (non_blanc(ligne) && !paire_complete(ligne))
                    ++l.demi_paires;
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
    });
    c.aide = fin_aide(aide);
    return l;
}

std::optional<LectureEditeur> lire_exercice_editeur_fichier(const QString& chemin, OptionsLecture options)
{
    // Larger than anything the editor reads: refused before it is read.
    if (const qint64 taille = QFileInfo(chemin).size(); taille > octets_max_classeur) {
        LectureEditeur l;
        l.trop_grand = taille;
        return l;
    }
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
