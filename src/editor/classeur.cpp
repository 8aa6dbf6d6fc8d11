#include "classeur.h"

#include <QDir>
#include <QHash>
#include <QXmlStreamReader>
#include <zip.h>

#include <algorithm>
#include <cmath>

namespace classeur {

namespace {

    const QString ns_office = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:office:1.0");
    const QString ns_table = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:table:1.0");
    const QString ns_texte = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:text:1.0");

    // What the rows have cost so far: text built, and list entries (repeated cells share their text
    // but each takes an entry).
    struct Budget {
        qsizetype caracteres = 0;
        qsizetype cellules = 0;
        bool depasse = false;

        // Appends at most what the cap leaves.
        void ajouter(QString& texte, QStringView morceau)
        {
            if (depasse)
                return;
            if (caracteres + morceau.size() > caracteres_max) {
                depasse = true;
                return;
            }
            caracteres += morceau.size();
            texte += morceau;
        }
        bool prendre_cellules(qint64 n)
        {
            if (depasse || cellules + n > cellules_max) {
                depasse = true;
                return false;
            }
            cellules += qsizetype(n);
            return true;
        }
    };

    bool vide(const QString& texte)
    {
        return texte.trimmed().isEmpty();
    }

    // An item is one line: a break inside a cell becomes a space, as in a CSV cell.
    QString une_ligne(QString texte)
    {
        texte.replace(QLatin1String("\r\n"), QLatin1String(" "));
        texte.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
        return texte;
    }

    // A count written in an attribute, between 1 and `max` (absent or wrong: 1).
    qint64 repetitions(const QXmlStreamReader& x, QLatin1StringView nom, qint64 max)
    {
        bool ok = false;
        const qint64 n = x.attributes().value(ns_table, nom).toLongLong(&ok);
        return ok && n > 1 ? std::min(n, max) : 1;
    }

    // Adds a finished row `fois` times (repeated rows share their list). Its cells were counted as
    // they were made: the copies are counted here.
    void ajouter_rangee(Lecture& l, Budget& b, const QStringList& cellules, qint64 fois)
    {
        if (cellules.isEmpty())
            return;
        for (qint64 i = 0; i < fois; ++i) {
            if (i > 0 && !b.prendre_cellules(cellules.size()))
                return;
            l.lignes << cellules;
        }
    }

    // ---- .ods ------------------------------------------------------------------------------------

    // The text of a paragraph, the reader on its start; leaves the reader on its end.
    void lire_paragraphe_ods(QXmlStreamReader& x, QString& texte, Budget& b)
    {
        int profondeur = 1;
        while (profondeur > 0 && !x.atEnd()) {
            switch (x.readNext()) {
            case QXmlStreamReader::Characters:
                b.ajouter(texte, x.text());
                break;
            case QXmlStreamReader::StartElement: {
                const QStringView nom = x.name();
                if (x.namespaceUri() == ns_texte && nom == u"s") {
                    bool ok = false;
                    const qint64 c = x.attributes().value(ns_texte, QLatin1StringView("c")).toLongLong(&ok);
                    const qsizetype n = ok && c > 1 ? qsizetype(std::min<qint64>(c, 1000)) : 1;
                    b.ajouter(texte, QString(n, QLatin1Char(' ')));
                    x.skipCurrentElement();
                } else if (x.namespaceUri() == ns_texte && nom == u"tab") {
                    b.ajouter(texte, u"\t");
                    x.skipCurrentElement();
                } else if (x.namespaceUri() == ns_texte && nom == u"line-break") {
                    b.ajouter(texte, u" ");
                    x.skipCurrentElement();
                } else if (x.namespaceUri() == ns_texte
                    && (nom == u"span" || nom == u"a" || nom == u"meta")) {
                    ++profondeur;
                } else {
                    // Notes, comments, frames, fields' hidden parts: not what the cell shows.
                    x.skipCurrentElement();
                }
                break;
            }
            case QXmlStreamReader::EndElement:
                --profondeur;
                break;
            default:
                break;
            }
        }
    }

    // The text a cell shows, the reader on its start; leaves the reader on its end.
    QString texte_cellule_ods(QXmlStreamReader& x, Budget& b)
    {
        const QXmlStreamAttributes attributs = x.attributes();
        QString texte;
        bool paragraphe = false;
        while (x.readNextStartElement()) {
            if (x.namespaceUri() == ns_texte && (x.name() == u"p" || x.name() == u"h")) {
                if (paragraphe)
                    b.ajouter(texte, u" ");
                paragraphe = true;
                lire_paragraphe_ods(x, texte, b);
            } else {
                // Comments (office:annotation), pictures, a sheet inside the cell.
                x.skipCurrentElement();
            }
        }
        if (!paragraphe) {
            // Written by a program that gives the value alone.
            const QStringView valeur = attributs.value(ns_office, QLatin1StringView("string-value"));
            b.ajouter(
                texte, valeur.isEmpty() ? attributs.value(ns_office, QLatin1StringView("value")) : valeur);
        }
        return une_ligne(texte);
    }

    void lire_rangee_ods(QXmlStreamReader& x, Lecture& l, Budget& b)
    {
        const qint64 fois = repetitions(x, QLatin1StringView("number-rows-repeated"), 1'048'576);
        QStringList cellules;
        // Empty cells are only kept before a filled one: a row ends with thousands of them.
        qint64 vides_en_attente = 0;
        while (x.readNextStartElement()) {
            if (x.namespaceUri() != ns_table
                || (x.name() != u"table-cell" && x.name() != u"covered-table-cell")) {
                x.skipCurrentElement();
                continue;
            }
            qint64 n = repetitions(x, QLatin1StringView("number-columns-repeated"), colonnes_max);
            const QString texte = texte_cellule_ods(x, b);
            if (b.depasse)
                return;
            if (vide(texte)) {
                vides_en_attente = std::min<qint64>(vides_en_attente + n, colonnes_max);
                continue;
            }
            const qint64 place = colonnes_max - cellules.size() - vides_en_attente;
            if (place <= 0)
                continue;
            n = std::min(n, place);
            if (!b.prendre_cellules(vides_en_attente + n))
                return;
            for (qint64 i = 0; i < vides_en_attente; ++i)
                cellules << QString();
            vides_en_attente = 0;
            for (qint64 i = 0; i < n; ++i)
                cellules << texte;
        }
        ajouter_rangee(l, b, cellules, fois);
    }

    // The first sheet, the reader on its start.
    void lire_table_ods(QXmlStreamReader& x, Lecture& l, Budget& b)
    {
        while (!b.depasse && x.readNextStartElement()) {
            if (x.namespaceUri() != ns_table) {
                x.skipCurrentElement();
            } else if (x.name() == u"table-row") {
                lire_rangee_ods(x, l, b);
            } else if (x.name() == u"table-row-group" || x.name() == u"table-header-rows"
                || x.name() == u"table-rows") {
                lire_table_ods(x, l, b);
            } else {
                x.skipCurrentElement();
            }
        }
    }

    // ---- .xlsx -----------------------------------------------------------------------------------

    // Excel writes characters XML cannot hold as _xHHHH_ (and a literal "_x" as _x005F_x).
    QString decoder_x(const QString& texte)
    {
        if (!texte.contains(QLatin1String("_x")))
            return texte;
        QString sortie;
        sortie.reserve(texte.size());
        for (qsizetype i = 0; i < texte.size(); ++i) {
            if (texte[i] == QLatin1Char('_') && i + 6 < texte.size() && texte[i + 1] == QLatin1Char('x')
                && texte[i + 6] == QLatin1Char('_')) {
                bool ok = false;
                const uint code = QStringView(texte).mid(i + 2, 4).toUInt(&ok, 16);
                if (ok) {
                    sortie += QChar(char16_t(code));
                    i += 6;
                    continue;
                }
            }
            sortie += texte[i];
        }
        return sortie;
    }

    // The text of <si> or <is>: the <t> of the element or of its runs, phonetic guides left out.
    // The reader on its start; leaves it on its end.
    QString texte_riche_xlsx(QXmlStreamReader& x, Budget& b)
    {
        QString texte;
        int profondeur = 1;
        while (profondeur > 0 && !x.atEnd()) {
            switch (x.readNext()) {
            case QXmlStreamReader::StartElement:
                if (x.name() == u"t") {
                    const QString t = decoder_x(x.readElementText(QXmlStreamReader::SkipChildElements));
                    b.ajouter(texte, t);
                } else if (x.name() == u"rPh" || x.name() == u"phoneticPr" || x.name() == u"rPr") {
                    x.skipCurrentElement();
                } else {
                    ++profondeur;
                }
                break;
            case QXmlStreamReader::EndElement:
                --profondeur;
                break;
            default:
                break;
            }
        }
        return une_ligne(texte);
    }

    // The column of a reference ("C7" is 2), or -1 when it names none.
    int colonne(QStringView reference)
    {
        int n = 0;
        qsizetype i = 0;
        for (; i < reference.size(); ++i) {
            const char32_t c = QChar::toUpper(char32_t(reference[i].unicode()));
            if (c < U'A' || c > U'Z')
                break;
            n = n * 26 + int(c - U'A' + 1);
            if (n > colonnes_max)
                return colonnes_max;
        }
        return i == 0 ? -1 : n - 1;
    }

    // A number as a French spreadsheet shows it in the general format: 15 digits, a decimal comma.
    QString nombre(const QString& valeur)
    {
        bool ok = false;
        const double d = valeur.trimmed().toDouble(&ok);
        if (!ok || !std::isfinite(d))
            return valeur;
        QString texte = QString::number(d, 'g', 15);
        texte.replace(QLatin1Char('.'), QLatin1Char(',')).replace(QLatin1Char('e'), QLatin1Char('E'));
        return texte;
    }

    QString texte_cellule_xlsx(QXmlStreamReader& x, const QStringList& chaines, Budget& b)
    {
        const QString type = x.attributes().value(QLatin1StringView("t")).toString();
        QString valeur;
        QString riche;
        bool a_riche = false;
        while (x.readNextStartElement()) {
            if (x.name() == u"v") {
                valeur.clear();
                b.ajouter(valeur, x.readElementText(QXmlStreamReader::SkipChildElements));
            } else if (x.name() == u"is") {
                riche = texte_riche_xlsx(x, b);
                a_riche = true;
            } else {
                x.skipCurrentElement(); // the formula, extensions
            }
        }
        if (type == u"s") {
            bool ok = false;
            const int i = valeur.trimmed().toInt(&ok);
            return ok && i >= 0 && i < chaines.size() ? chaines[i] : QString();
        }
        if (type == u"inlineStr")
            return a_riche ? riche : QString();
        if (type == u"b")
            return valeur.isEmpty()
                ? QString()
                : (valeur.trimmed() == u"0" ? QStringLiteral("FAUX") : QStringLiteral("VRAI"));
        if (type == u"str" || type == u"e" || type == u"d")
            return une_ligne(decoder_x(valeur));
        return valeur.isEmpty() ? QString() : nombre(valeur);
    }

    void lire_rangee_xlsx(QXmlStreamReader& x, const QStringList& chaines, Lecture& l, Budget& b)
    {
        QStringList cellules;
        int suivante = 0;
        while (x.readNextStartElement()) {
            if (x.name() != u"c") {
                x.skipCurrentElement();
                continue;
            }
            const int lue = colonne(x.attributes().value(QLatin1StringView("r")));
            const int col = lue >= 0 ? lue : suivante;
            const QString texte = texte_cellule_xlsx(x, chaines, b);
            if (b.depasse)
                return;
            suivante = col + 1;
            if (col >= colonnes_max || vide(texte))
                continue;
            if (col < cellules.size()) {
                cellules[col] = texte;
                continue;
            }
            if (!b.prendre_cellules(col + 1 - cellules.size()))
                return;
            while (cellules.size() < col)
                cellules << QString();
            cellules << texte;
        }
        ajouter_rangee(l, b, cellules, 1);
    }

    Lecture lire_feuille_xlsx(const QByteArray& xml, const QStringList& chaines, Budget& b)
    {
        Lecture l;
        QXmlStreamReader x(xml);
        while (!b.depasse && !x.atEnd()) {
            if (x.readNext() != QXmlStreamReader::StartElement)
                continue;
            if (x.name() == u"row")
                lire_rangee_xlsx(x, chaines, l, b);
        }
        l.tronque = b.depasse;
        if (x.hasError() && !b.depasse) {
            l.lignes.clear();
            l.erreur = Erreur::Endommage;
        }
        return l;
    }

    QStringList lire_chaines_xlsx(const QByteArray& xml, Budget& b, bool* erreur)
    {
        QStringList chaines;
        QXmlStreamReader x(xml);
        while (!b.depasse && !x.atEnd()) {
            if (x.readNext() == QXmlStreamReader::StartElement && x.name() == u"si")
                chaines << texte_riche_xlsx(x, b);
        }
        if (erreur)
            *erreur = x.hasError() && !b.depasse;
        return chaines;
    }

    // ---- the zip container -------------------------------------------------------------------------

    enum class Etat { Lu, Absent, Chiffre, Endommage, TropGrand };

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
        Zip(const Zip&) = delete;
        Zip& operator=(const Zip&) = delete;

        bool ouverte() const { return archive != nullptr; }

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
            if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE)
                return Etat::Chiffre;
            if ((st.valid & ZIP_STAT_SIZE) && st.size > zip_uint64_t(octets_max_partie))
                return Etat::TropGrand;
            zip_file_t* f = zip_fopen_index(archive, zip_uint64_t(i), 0);
            if (!f) {
                const int code = zip_error_code_zip(zip_get_error(archive));
                return code == ZIP_ER_NOPASSWD || code == ZIP_ER_WRONGPASSWD ? Etat::Chiffre
                                                                             : Etat::Endommage;
            }
            // The size written in the file is not trusted: the count stops at the cap.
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
                if (sortie.size() + n > octets_max_partie) {
                    etat = Etat::TropGrand;
                    break;
                }
                sortie.append(tampon, qsizetype(n));
            }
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

    const QByteArray signe_zip("PK\x03\x04", 4);
    const QByteArray signe_zip_vide("PK\x05\x06", 4);
    const QByteArray signe_composite("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);

    // A part named by a relationship: relative to the folder of the part that names it.
    QString cible(const QString& dossier, const QString& chemin)
    {
        const QString brut = chemin.startsWith(QLatin1Char('/')) ? chemin.mid(1) : dossier + chemin;
        return QDir::cleanPath(brut);
    }

    // The relationships of a part: Id → (Type, Target).
    struct Relation {
        QString type;
        QString cible;
    };
    QHash<QString, Relation> relations(const QByteArray& xml)
    {
        QHash<QString, Relation> sortie;
        QXmlStreamReader x(xml);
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
        if (z.lire(QStringLiteral("META-INF/manifest.xml"), manifeste) == Etat::Lu) {
            QXmlStreamReader x(manifeste);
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
        if (z.lire(QStringLiteral("_rels/.rels"), xml) == Etat::Lu)
            for (const Relation& r : relations(xml))
                if (r.type.endsWith(QLatin1String("/officeDocument")))
                    chemin_classeur = cible(QString(), r.cible);

        QByteArray classeur;
        const Etat e = z.lire(chemin_classeur, classeur);
        if (e == Etat::Absent)
            return erreur(Erreur::PasClasseur);
        if (e != Etat::Lu)
            return erreur(erreur_de(e));

        // The first sheet a spreadsheet shows: the first not hidden, in the workbook's order.
        QString id_feuille;
        QString id_premiere;
        {
            QXmlStreamReader x(classeur);
            bool racine = true;
            while (!x.atEnd()) {
                if (x.readNext() != QXmlStreamReader::StartElement)
                    continue;
                if (racine && x.name() != u"workbook")
                    return erreur(Erreur::PasClasseur); // a word-processor or presentation file
                racine = false;
                if (x.name() != u"sheet")
                    continue;
                QString id;
                for (const QXmlStreamAttribute& a : x.attributes())
                    if (a.name() == u"id")
                        id = a.value().toString();
                if (id_premiere.isEmpty())
                    id_premiere = id;
                const QStringView etat = x.attributes().value(QLatin1StringView("state"));
                if (etat != u"hidden" && etat != u"veryHidden") {
                    id_feuille = id;
                    break;
                }
            }
            if (racine || (x.hasError() && id_premiere.isEmpty()))
                return erreur(Erreur::Endommage);
        }
        if (id_feuille.isEmpty())
            id_feuille = id_premiere;

        const qsizetype barre = chemin_classeur.lastIndexOf(QLatin1Char('/'));
        const QString dossier = chemin_classeur.left(barre + 1);
        QString chemin_feuille = QStringLiteral("xl/worksheets/sheet1.xml");
        QString chemin_chaines = QStringLiteral("xl/sharedStrings.xml");
        if (z.lire(
                dossier + QStringLiteral("_rels/") + chemin_classeur.mid(barre + 1) + QStringLiteral(".rels"),
                xml)
            == Etat::Lu) {
            const QHash<QString, Relation> r = relations(xml);
            if (r.contains(id_feuille))
                chemin_feuille = cible(dossier, r.value(id_feuille).cible);
            for (const Relation& une : r)
                if (une.type.endsWith(QLatin1String("/sharedStrings")))
                    chemin_chaines = cible(dossier, une.cible);
        }

        Budget b;
        QStringList chaines;
        const Etat ec = z.lire(chemin_chaines, xml);
        if (ec == Etat::Lu) {
            bool faute = false;
            chaines = lire_chaines_xlsx(xml, b, &faute);
            if (faute)
                return erreur(Erreur::Endommage);
        } else if (ec != Etat::Absent) {
            return erreur(erreur_de(ec));
        }
        xml.clear();
        QByteArray feuille;
        const Etat ef = z.lire(chemin_feuille, feuille);
        if (ef != Etat::Lu)
            return erreur(erreur_de(ef));
        return lire_feuille_xlsx(feuille, chaines, b);
    }

} // namespace

bool peut_etre_classeur(const QByteArray& octets)
{
    return octets.startsWith(signe_zip) || octets.startsWith(signe_zip_vide)
        || octets.startsWith(signe_composite);
}

Lecture lire(const QByteArray& octets)
{
    if (octets.startsWith(signe_composite)) {
        // A workbook protected by a password is a compound file holding the zip encrypted; an
        // old binary workbook is one too, without that stream.
        const QString nom = QStringLiteral("EncryptedPackage");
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
    if (e == Etat::Lu)
        return type.trimmed().startsWith("application/vnd.oasis.opendocument.spreadsheet")
            ? lire_ods(z)
            : erreur(Erreur::PasClasseur);
    if (e != Etat::Absent)
        return erreur(Erreur::Endommage);
    return lire_xlsx(z);
}

Lecture lire_contenu_ods(const QByteArray& xml)
{
    Lecture l;
    Budget b;
    QXmlStreamReader x(xml);
    bool table = false;
    while (!x.atEnd()) {
        if (x.readNext() == QXmlStreamReader::StartElement && x.namespaceUri() == ns_table
            && x.name() == u"table") {
            table = true;
            lire_table_ods(x, l, b);
            break;
        }
    }
    l.tronque = b.depasse;
    if (!b.depasse && (x.hasError() || !table)) {
        l.lignes.clear();
        l.erreur = Erreur::Endommage;
    }
    return l;
}

QStringList lire_chaines_xlsx(const QByteArray& xml, bool* erreur)
{
    Budget b;
    return lire_chaines_xlsx(xml, b, erreur);
}

Lecture lire_feuille_xlsx(const QByteArray& xml, const QStringList& chaines)
{
    Budget b;
    return lire_feuille_xlsx(xml, chaines, b);
}

} // namespace classeur
