// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
// The shipped caption files and resources, checked against what the program asks of them.
#include "common/c_fic.h"
#include "common/captions.h"
#include "common/demarrage.h"
#include "platform/cp1252.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

namespace {

// Ends with a slash so that file names can be appended directly, and it points into the source
// tree, so these checks read the files as shipped rather than installed copies.
const QString ressources = QStringLiteral(ZUMI_SOURCES "/ressourc/");
const QStringList fichiers_captions = { QStringLiteral("ZUMI.TXT"), QStringLiteral("VOQ.TXT") };

// Returns an empty array when the file cannot be opened, so a missing file and an empty one look
// the same to callers. format_des_lignes relies on its isEmpty check to report both.
QByteArray lire(const QString& chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Loads both caption files, in list order, into one table. How a number present in both would be
// resolved is left to charger_captions, which is why aucun_numero_en_double loads each file on its
// own.
TableCaptions table_livree()
{
    TableCaptions t;
    for (const QString& nom : fichiers_captions)
        t.charger_captions(ressources + nom);
    return t;
}

// "10 11 40-48 ..." into the numbers it names.
QList<int> numeros(const char* liste)
{
    // A single number has the same first and last bound, so it adds itself once. "40-48" adds 40
    // through 48, nine numbers. A reversed range such as "48-40" adds nothing.
    QList<int> n;
    for (const QString& morceau : QString::fromLatin1(liste).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QStringList bornes = morceau.split(QLatin1Char('-'));
        for (int i = bornes.first().toInt(); i <= bornes.last().toInt(); ++i)
            n << i;
    }
    return n;
}

} // namespace

class tst_captions_fichiers : public QObject
{
    Q_OBJECT
private slots:
    void format_des_lignes_data();
    void format_des_lignes();
    void numeros_attendus_presents();
    void aucun_numero_en_double();
    void numeros_demandes_par_le_code();
    void entetes_des_resultats_alignes();
    void code_exercice_et_motif();
    void ressources_presentes();
    void sons_lisibles_data();
    void sons_lisibles();
    void reglages_lisibles();
};

// One row per caption file, named after the file, so a failure says which file broke.
void tst_captions_fichiers::format_des_lignes_data()
{
    QTest::addColumn<QString>("nom");
    for (const QString& nom : fichiers_captions)
        QTest::addRow("%s", qPrintable(nom)) << nom;
}

void tst_captions_fichiers::format_des_lignes()
{
    QFETCH(QString, nom);
    const QByteArray octets = lire(ressources + nom);
    QVERIFY2(!octets.isEmpty(), qPrintable(ressources + nom));
    QVERIFY2(octets.endsWith("\r\n"), "the last line must end with CR LF");

    // The five bytes that Windows-1252 leaves undefined, and control characters other than CR LF.
    const QByteArray indefinis("\x81\x8D\x8F\x90\x9D", 5);
    // The final CR LF is cut off before splitting on LF, so the last piece has no CR. For example
    // "a\r\nb\r\n" becomes "a\r\nb", which splits into "a\r" and "b". This is why the CR check
    // below exempts the last index.
    const QList<QByteArray> lignes = octets.left(octets.size() - 2).split('\n');
    for (qsizetype i = 0; i < lignes.size(); ++i) {
        QByteArray ligne = lignes[i];
        const QByteArray ou = nom.toLatin1() + " line " + QByteArray::number(i + 1);
        QVERIFY2(i == lignes.size() - 1 || ligne.endsWith('\r'), ou + ": LF without CR");
        if (ligne.endsWith('\r'))
            ligne.chop(1);
        for (char c : ligne) {
            const auto u = static_cast<unsigned char>(c);
            QVERIFY2(u >= 0x20 && u != 0x7F, ou + ": control character");
            QVERIFY2(!indefinis.contains(c), ou + ": byte undefined in Windows-1252");
        }
        // The round trip fails for any byte that does not decode to a character which encodes back
        // to the same byte.
        QCOMPARE(cp1252::encoder(cp1252::decoder(ligne)), ligne);
        // Three digits and a blank, or a note beginning with a letter (which the loader skips).
        static const QRegularExpression forme(QStringLiteral("^(\\d{3} \\S|[A-Za-z])"));
        // fromLatin1 maps each byte to one character, so the pattern sees the line byte for byte.
        QVERIFY2(forme.match(QString::fromLatin1(ligne)).hasMatch(), ou + ": " + ligne);
    }
}

void tst_captions_fichiers::numeros_attendus_presents()
{
    // Every missing number is collected before the test fails, so one run lists them all.
    const TableCaptions t = table_livree();
    const QList<int> attendus = numeros(
        "10 11 12 13 15 16 17 19 20 23 24 40-48 110 120 142-144 146-150 153 156 158 159 161 162 164 "
        "167 168 169 200-204 240 242 243 245 250 251 257-268 270-272 300-302 310 313 315 317 318 "
        "320-323 325 330-339 341-348 350-356 360-363 365-367 370-380 405-408 585-590 800-802 807 808 "
        "594-596 830 850-857 870-872 880-883");
    QStringList manquants;
    for (int n : attendus)
        if (t.texte_caption(n).trimmed().isEmpty())
            manquants << QString::number(n);
    QVERIFY2(manquants.isEmpty(), qPrintable(QStringLiteral("empty or missing: ") + manquants.join(' ')));

    // Default pupil names go into 15-character records and a name box of 14.
    for (int n = 200; n <= 204; ++n)
        QVERIFY2(t.texte_caption(n).size() <= 14 && !t.texte_caption(n).contains(QLatin1String("\r\n")),
            qPrintable(t.texte_caption(n)));
}

void tst_captions_fichiers::aucun_numero_en_double()
{
    // Maps each number to the file it was last seen in. A number repeated inside one file is
    // reported too, with the same name twice. The number is taken as the first three characters of
    // each entry, which format_des_lignes requires to be digits.
    QMap<int, QString> vu;
    QStringList doubles;
    for (const QString& nom : fichiers_captions) {
        TableCaptions une;
        une.charger_captions(ressources + nom);
        for (const QString& entree : une.entrees()) {
            const int n = entree.left(3).toInt();
            if (vu.contains(n))
                doubles << QStringLiteral("%1 (%2 and %3)").arg(n).arg(vu[n], nom);
            vu.insert(n, nom);
        }
    }
    QVERIFY2(doubles.isEmpty(), qPrintable(doubles.join(QLatin1String(", "))));
}

void tst_captions_fichiers::numeros_demandes_par_le_code()
{
    const TableCaptions t = table_livree();
    // Only calls with a literal integer argument are found; a caption asked for through a variable
    // escapes this check. The second pattern takes the brace block after "captions_utilisees", and
    // the third picks each whole number inside that block.
    static const QRegularExpression appel(QStringLiteral("texte_caption\\(\\s*(\\d+)\\s*\\)"));
    static const QRegularExpression liste(QStringLiteral("captions_utilisees[^{;]*\\{([^}]*)\\}"));
    static const QRegularExpression nombre(QStringLiteral("\\b(\\d+)\\b"));

    QStringList absents;
    int appels = 0;
    // Counts every number found. For an empty caption it records file:line, where the line is the
    // number of newlines before the match plus one: a match on the third line has two newlines
    // before it, which gives 3.
    auto verifier = [&](const QString& fichier, const QString& texte, qsizetype position, int n) {
        ++appels;
        if (t.texte_caption(n).isEmpty()) {
            const int ligne = int(texte.left(position).count(QLatin1Char('\n'))) + 1;
            absents << QStringLiteral("%1:%2 caption %3").arg(fichier).arg(ligne).arg(n);
        }
    };
    const QString src = QStringLiteral(ZUMI_SOURCES "/src");
    QVERIFY(QFileInfo(src).isDir());
    QDirIterator it(
        src, { QStringLiteral("*.cpp"), QStringLiteral("*.h") }, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString chemin = it.next();
        const QString texte = QString::fromUtf8(lire(chemin));
        const QString court = chemin.mid(src.size() + 1);
        for (auto m = appel.globalMatch(texte); m.hasNext();) {
            const auto r = m.next();
            verifier(court, texte, r.capturedStart(), r.captured(1).toInt());
        }
        for (auto m = liste.globalMatch(texte); m.hasNext();) {
            const auto r = m.next();
            for (auto k = nombre.globalMatch(r.captured(1)); k.hasNext();) {
                const auto c = k.next();
                // The number's offset within the whole file is the start of the braced group plus
                // its offset inside the group, so the reported line is the number's own line, not
                // the line where the list starts.
                verifier(court, texte, r.capturedStart(1) + c.capturedStart(), c.captured(1).toInt());
            }
        }
    }
    // Without this guard, a wrong source folder would find nothing and pass.
    QVERIFY2(appels > 0, "no caption number found in the sources: wrong folder?");
    QVERIFY2(absents.isEmpty(), qPrintable(absents.join(QLatin1String("; "))));
}

void tst_captions_fichiers::entetes_des_resultats_alignes()
{
    // The headings stand over the 80-column results line in a fixed-pitch font.
    const QString entetes = table_livree().texte_caption(830);
    // The positions are 1-based, so the final bar at 80 sits in the last column of the 80-column
    // line.
    QCOMPARE(entetes.size(), 80);
    QList<int> barres;
    for (int i = 0; i < entetes.size(); ++i)
        if (entetes[i] == QLatin1Char('|'))
            barres << i + 1;
    QCOMPARE(barres, (QList<int> { 9, 55, 60, 65, 70, 75, 80 }));
}

void tst_captions_fichiers::code_exercice_et_motif()
{
    const TableCaptions t = table_livree();
    // Caption 802 must be exactly three letters, and 808 must be "*." followed by caption 801, a
    // file name pattern.
    const QString code = t.texte_caption(802);
    QVERIFY2(QRegularExpression(QStringLiteral("^[A-Za-z]{3}$")).match(code).hasMatch(), qPrintable(code));
    QCOMPARE(t.texte_caption(808), QStringLiteral("*.") + t.texte_caption(801));

    // The build copies the sample exercises into a folder that must carry the same code.
    const QString cmake = QString::fromUtf8(lire(QStringLiteral(ZUMI_SOURCES "/CMakeLists.txt")));
    // The CMake value is compared with caption 802 ignoring case.
    const auto m
        = QRegularExpression(QStringLiteral("set\\(ZUMI_EXERCISE_CODE \"([^\"]*)\"\\)")).match(cmake);
    QVERIFY2(m.hasMatch(), "ZUMI_EXERCISE_CODE is no longer set in CMakeLists.txt");
    QCOMPARE(m.captured(1).toUpper(), code.toUpper());
}

void tst_captions_fichiers::ressources_presentes()
{
    const TableCaptions t = table_livree();
    // The four sound file names come from captions 405 to 408, so a caption naming a file that
    // does not exist fails here.
    QStringList noms
        = { QStringLiteral("LOGOQRT.BMP"), QStringLiteral("index.htm"), QStringLiteral("zumi.ini") };
    for (int n = 405; n <= 408; ++n)
        noms << t.texte_caption(n);
    for (const QString& nom : noms)
        QVERIFY2(QFileInfo(ressources + nom).isFile(), qPrintable(ressources + nom));

    const QByteArray logo = lire(ressources + QStringLiteral("LOGOQRT.BMP"));
    // Every BMP file begins with the bytes "BM".
    QVERIFY(logo.startsWith("BM"));
}

void tst_captions_fichiers::sons_lisibles_data()
{
    QTest::addColumn<int>("caption");
    for (int n = 405; n <= 408; ++n)
        QTest::addRow("%d", n) << n;
}

void tst_captions_fichiers::sons_lisibles()
{
    // Plain PCM: what the sound service plays everywhere.
    QFETCH(int, caption);
    const QByteArray w = lire(ressources + table_livree().texte_caption(caption));
    // 44 bytes is the canonical RIFF/WAVE header. The offsets below assume the fmt chunk follows
    // "WAVE" directly: format at 20, channels at 22, bits per sample at 34. The size check keeps
    // those reads inside the array.
    QVERIFY(w.size() > 44);
    QCOMPARE(w.left(4), QByteArray("RIFF"));
    QCOMPARE(w.mid(8, 8), QByteArray("WAVEfmt "));
    // Little-endian: bytes 0x10 0x00 give 16.
    auto u16 = [&](int i) { return quint16(quint8(w[i]) | quint8(w[i + 1]) << 8); };
    QCOMPARE(u16(20), quint16(1)); // PCM
    QCOMPARE(u16(22), quint16(1)); // mono
    QCOMPARE(u16(34), quint16(16)); // bits
}

void tst_captions_fichiers::reglages_lisibles()
{
    // If lire_octets fails, value_or supplies text that contains the key, so an unreadable file
    // fails the password check instead of passing it.
    const Reglages r = lire_reglages(ressources + QStringLiteral("zumi.ini"));
    // No password in a file the class's accounts can change: the rescue password is the
    // administrator's, in the system settings file.
    QVERIFY(!lire_octets(ressources + QStringLiteral("zumi.ini")).value_or("mot_passe").contains("mot_passe"));
    // No address the maker does not own: the start window then shows none.
    QCOMPARE(r.adresse_web, QString());
    // At least one contact line must be present, and none may carry a placeholder address.
    QVERIFY(!r.contact.isEmpty());
    for (const QString& ligne : r.contact)
        QVERIFY2(!ligne.contains(QLatin1String("example")), qPrintable(ligne));
}

// No GUI is needed: this builds a QCoreApplication and runs every slot.
QTEST_GUILESS_MAIN(tst_captions_fichiers)
#include "tst_captions_fichiers.moc"
