// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#include "classeur_parties.h"

#include <QDir>
#include <QHash>
#include <zip.h>

#include <algorithm>

using namespace classeur;
using namespace classeur::detail;

namespace {

// The outcome of reading one part. Absent is kept apart from Endommage because several parts are
// optional and their absence only means defaults.
enum class Etat { Lu, Absent, Chiffre, Endommage, TropGrand };

// Lu and Absent both fall to Endommage here, so callers to whom absence means something else test
// it first.
Erreur erreur_de(Etat e)
{
    switch (e) {
    case Etat::Chiffre:
        return Erreur::Chiffre;
    case Etat::TropGrand:
        return Erreur::TropGrand;
    default:
        return Erreur::Endommage;
    }
}

// Read-only archive over bytes in memory. It keeps its own copy of them: the buffer source is
// created without taking ownership (the 0 argument), so the bytes must outlive the archive, which
// the destructor body discards before the members are destroyed.
class Zip {
public:
    explicit Zip(const QByteArray& octets)
        : donnees(octets)
    {
        zip_error_t e;
        zip_error_init(&e);
        zip_source_t* source
            = zip_source_buffer_create(donnees.constData(), zip_uint64_t(donnees.size()), 0, &e);
        if (source) {
            archive = zip_open_from_source(source, ZIP_RDONLY, &e);
            // After a failed open the source still belongs to the caller; once open, the archive
            // owns it and zip_discard frees both.
            if (!archive)
                zip_source_free(source);
        }
        zip_error_fini(&e);
    }
    ~Zip()
    {
        if (archive)
            zip_discard(archive);
    }
    // Not copyable: two copies would discard the same archive.
    Zip(const Zip&) = delete;
    Zip& operator=(const Zip&) = delete;

    bool ouverte() const { return archive != nullptr; }

    // Unpacks one part by its exact name into sortie, which is left empty for every outcome but
    // Lu.
    Etat lire(const QString& nom, QByteArray& sortie)
    {
        sortie.clear();
        const zip_int64_t i = zip_name_locate(archive, nom.toUtf8().constData(), 0);
        if (i < 0)
            return Etat::Absent;
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(archive, zip_uint64_t(i), 0, &st) != 0)
            return Etat::Endommage;
        // The encryption method and the declared size are checked from the directory, before a
        // byte is unpacked.
        if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE)
            return Etat::Chiffre;
        if ((st.valid & ZIP_STAT_SIZE) && st.size > zip_uint64_t(octets_max_partie))
            return Etat::TropGrand;
        zip_file_t* f = zip_fopen_index(archive, zip_uint64_t(i), 0);
        // The stat may not report the method; the library refusing to open for want of the right
        // password still means an encrypted part.
        if (!f) {
            const int code = zip_error_code_zip(zip_get_error(archive));
            return code == ZIP_ER_NOPASSWD || code == ZIP_ER_WRONGPASSWD ? Etat::Chiffre : Etat::Endommage;
        }
        // The size written in the file is a promise: more bytes than it says is a damaged (or
        // forged) part, stopped there rather than unpacked on to the cap.
        const bool taille_dite = st.valid & ZIP_STAT_SIZE;
        if (taille_dite)
            sortie.reserve(qsizetype(st.size));
        Etat etat = Etat::Lu;
        char tampon[65536];
        for (;;) {
            const zip_int64_t n = zip_fread(f, tampon, sizeof tampon);
            if (n < 0) {
                etat = Etat::Endommage;
                break;
            }
            if (n == 0)
                break;
            // With 100 bytes declared, 90 already read and 20 more arriving, 110 > 100: Endommage.
            if (taille_dite && zip_uint64_t(sortie.size() + n) > st.size) {
                etat = Etat::Endommage;
                break;
            }
            // The cap also holds for a part whose size is not declared.
            if (sortie.size() + n > octets_max_partie) {
                etat = Etat::TropGrand;
                break;
            }
            sortie.append(tampon, qsizetype(n));
        }
        // A failing close spoils only a read that had succeeded; an earlier, more precise state is
        // kept.
        if (zip_fclose(f) != 0 && etat == Etat::Lu)
            etat = Etat::Endommage;
        if (etat != Etat::Lu)
            sortie.clear();
        return etat;
    }

private:
    QByteArray donnees;
    zip_t* archive = nullptr;
};

// The two ways a zip can begin, with entries or empty, then the start of a compound file.
const QByteArray signe_zip("PK\x03\x04", 4);
const QByteArray signe_zip_vide("PK\x05\x06", 4);
const QByteArray signe_composite("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);

// A part named by a relationship: relative to the folder of the part that names it.
QString cible(const QString& dossier, const QString& chemin)
{
    // With dossier "xl/", "worksheets/sheet1.xml" gives "xl/worksheets/sheet1.xml";
    // "/xl/styles.xml" is taken from the root as "xl/styles.xml"; cleanPath folds ".." segments.
    const QString brut = chemin.startsWith(QLatin1Char('/')) ? chemin.mid(1) : dossier + chemin;
    return QDir::cleanPath(brut);
}

// The relationships of a part: Id → (Type, Target).
struct Relation {
    QString type;
    QString cible;
};
// A duplicate Id keeps the last one; broken XML ends the loop (atEnd is true on an error) with the
// relationships read so far.
QHash<QString, Relation> relations(const QByteArray& xml)
{
    QHash<QString, Relation> sortie;
    XmlBorne x(xml);
    while (!x.atEnd()) {
        if (x.readNext() == QXmlStreamReader::StartElement && x.name() == u"Relationship") {
            const QXmlStreamAttributes a = x.attributes();
            sortie.insert(a.value(QLatin1StringView("Id")).toString(),
                { a.value(QLatin1StringView("Type")).toString(),
                    a.value(QLatin1StringView("Target")).toString() });
        }
    }
    return sortie;
}

Lecture erreur(Erreur e)
{
    Lecture l;
    l.erreur = e;
    return l;
}

Lecture lire_ods(Zip& z)
{
    QByteArray manifeste;
    // Any encryption-data element in the manifest marks the file encrypted before content.xml is
    // touched; an absent or unreadable manifest is passed over.
    if (z.lire(QStringLiteral("META-INF/manifest.xml"), manifeste) == Etat::Lu) {
        XmlBorne x(manifeste);
        while (!x.atEnd())
            if (x.readNext() == QXmlStreamReader::StartElement && x.name() == u"encryption-data")
                return erreur(Erreur::Chiffre);
    }
    QByteArray contenu;
    const Etat e = z.lire(QStringLiteral("content.xml"), contenu);
    if (e != Etat::Lu)
        return erreur(erreur_de(e));
    return lire_contenu_ods(contenu);
}

Lecture lire_xlsx(Zip& z)
{
    QByteArray xml;
    QString chemin_classeur = QStringLiteral("xl/workbook.xml");
    // The package's root relationships may move the workbook: the one whose type ends in
    // officeDocument wins, resolved from the root since its folder is empty.
    if (z.lire(QStringLiteral("_rels/.rels"), xml) == Etat::Lu)
        for (const Relation& r : relations(xml))
            if (r.type.endsWith(QLatin1String("/officeDocument")))
                chemin_classeur = cible(QString(), r.cible);

    QByteArray classeur;
    const Etat e = z.lire(chemin_classeur, classeur);
    // A zip without that workbook, such as a word-processor file, is no spreadsheet.
    if (e == Etat::Absent)
        return erreur(Erreur::PasClasseur);
    if (e != Etat::Lu)
        return erreur(erreur_de(e));

    // The first sheet a spreadsheet shows: the first not hidden, in the workbook's order.
    QString id_feuille;
    QString id_premiere;
    Styles styles;
    {
        XmlBorne x(classeur);
        // racine is true only for the first start element, the only one whose name is checked.
        bool racine = true;
        while (!x.atEnd()) {
            if (x.readNext() != QXmlStreamReader::StartElement)
                continue;
            if (racine && x.name() != u"workbook")
                return erreur(Erreur::PasClasseur); // a word-processor or presentation file
            racine = false;
            if (x.name() == u"workbookPr") {
                const QStringView d = x.attributes().value(QLatin1StringView("date1904"));
                styles.depuis_1904 = d == u"1" || d == u"true";
            }
            if (x.name() != u"sheet")
                continue;
            QString id;
            // Matched by local name, since the attribute sits in another namespace under whatever
            // prefix the file uses.
            for (const QXmlStreamAttribute& a : x.attributes())
                if (a.name() == u"id")
                    id = a.value().toString();
            if (id_premiere.isEmpty())
                id_premiere = id;
            const QStringView etat = x.attributes().value(QLatin1StringView("state"));
            // Sheets hidden, visible, visible: the second is chosen; all hidden: the first, set
            // below.
            if (etat != u"hidden" && etat != u"veryHidden") {
                id_feuille = id;
                break;
            }
        }
        // racine still true means the workbook held no element at all; an XML error after a
        // sheet's id was found is tolerated.
        if (racine || (x.hasError() && id_premiere.isEmpty()))
            return erreur(Erreur::Endommage);
    }
    if (id_feuille.isEmpty())
        id_feuille = id_premiere;

    const qsizetype barre = chemin_classeur.lastIndexOf(QLatin1Char('/'));
    // From "xl/workbook.xml", dossier is "xl/" and the relationships come from
    // "xl/_rels/workbook.xml.rels"; with no slash, barre is -1, dossier empty and the whole name
    // kept.
    const QString dossier = chemin_classeur.left(barre + 1);
    QString chemin_feuille = QStringLiteral("xl/worksheets/sheet1.xml");
    QString chemin_chaines = QStringLiteral("xl/sharedStrings.xml");
    QString chemin_styles = QStringLiteral("xl/styles.xml");
    if (z.lire(dossier + QStringLiteral("_rels/") + chemin_classeur.mid(barre + 1) + QStringLiteral(".rels"),
            xml)
        == Etat::Lu) {
        const QHash<QString, Relation> r = relations(xml);
        if (r.contains(id_feuille))
            chemin_feuille = cible(dossier, r.value(id_feuille).cible);
        for (const Relation& une : r)
            if (une.type.endsWith(QLatin1String("/sharedStrings")))
                chemin_chaines = cible(dossier, une.cible);
            else if (une.type.endsWith(QLatin1String("/styles")))
                chemin_styles = cible(dossier, une.cible);
    }

    // The same Budget goes to the shared strings and to the sheet, so both readings draw on one
    // allowance.
    Budget b;
    QStringList chaines;
    // Absent shared strings are allowed, as for a sheet holding no text; any other failure stops
    // the read.
    const Etat ec = z.lire(chemin_chaines, xml);
    if (ec == Etat::Lu) {
        bool faute = false;
        chaines = lire_chaines_xlsx(xml, b, &faute);
        if (faute)
            return erreur(Erreur::Endommage);
    } else if (ec != Etat::Absent) {
        return erreur(erreur_de(ec));
    }
    // Without its styles a sheet still reads, its numbers in the general format; broken ones
    // are a damaged file.
    const Etat es = z.lire(chemin_styles, xml);
    if (es == Etat::Lu) {
        bool faute = false;
        styles.formats = lire_formats_xlsx(xml, &faute);
        if (faute)
            return erreur(Erreur::Endommage);
    } else if (es != Etat::Absent) {
        return erreur(erreur_de(es));
    }
    // The styles' bytes are released before the sheet is unpacked, so the two are never held
    // together.
    xml.clear();
    QByteArray feuille;
    const Etat ef = z.lire(chemin_feuille, feuille);
    if (ef != Etat::Lu)
        return erreur(erreur_de(ef));
    return lire_feuille_xlsx(feuille, chaines, b, styles);
}

} // namespace

QString classeur::nom_cellule(Cellule c)
{
    QString lettres;
    // Bijective base 26: column 0 gives n = 1, "A"; column 25 gives "Z"; column 26 gives n = 27,
    // "A", then n = 1, "A", so "AA". Column 1 and row 11 give "B12".
    for (int n = c.colonne + 1; n > 0; n = (n - 1) / 26)
        lettres.prepend(QChar(u'A' + (n - 1) % 26));
    return lettres + QString::number(c.rangee + 1);
}

bool classeur::peut_etre_classeur(const QByteArray& octets)
{
    return octets.startsWith(signe_zip) || octets.startsWith(signe_zip_vide)
        || octets.startsWith(signe_composite);
}

Lecture classeur::lire(const QByteArray& octets)
{
    if (octets.startsWith(signe_composite)) {
        // A workbook protected by a password is a compound file holding the zip encrypted; an
        // old binary workbook is one too, without that stream.
        const QString nom = QStringLiteral("EncryptedPackage");
        // The stream name is looked for as the bytes of its UTF-16 code units, the form in which
        // the compound file's directory holds names.
        const QByteArray nom_utf16(reinterpret_cast<const char*>(nom.utf16()), nom.size() * 2);
        return erreur(octets.contains(nom_utf16) ? Erreur::Chiffre : Erreur::PasClasseur);
    }
    if (!peut_etre_classeur(octets))
        return erreur(Erreur::PasClasseur);
    Zip z(octets);
    if (!z.ouverte()) {
        // Cut short or broken: the names of its parts, stored plainly, still tell what it was.
        const bool tableur = octets.contains("opendocument.spreadsheet") || octets.contains("xl/workbook")
            || octets.contains("xl/worksheets");
        return erreur(tableur ? Erreur::Endommage : Erreur::PasClasseur);
    }
    QByteArray type;
    const Etat e = z.lire(QStringLiteral("mimetype"), type);
    // A mimetype part decides: only an OpenDocument spreadsheet type goes on to lire_ods, so an
    // OpenDocument text is no spreadsheet.
    if (e == Etat::Lu)
        return type.trimmed().startsWith("application/vnd.oasis.opendocument.spreadsheet")
            ? lire_ods(z)
            : erreur(Erreur::PasClasseur);
    // A mimetype part that exists but cannot be read (encrypted, too large, damaged) is reported
    // as damaged.
    if (e != Etat::Absent)
        return erreur(Erreur::Endommage);
    // No mimetype part: read as an .xlsx, which lire_xlsx rejects itself when its workbook is
    // missing.
    return lire_xlsx(z);
}
