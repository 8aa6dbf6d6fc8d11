// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
// The teacher's guide as shipped: every page the program opens exists, every link and picture
// resolves inside the guide, nothing is fetched from outside, and the messages it quotes are
// the program's own.
#include "common/captions.h"
#include "common/guide.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImageReader>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Checks the guide folder under the source tree as it ships. Every page the program names must
// exist. Each HTML page must be static UTF-8 French with a link back to index.html, and every link
// must stay inside the guide. Each picture must be a sized PNG that fits the virtual screen. Every
// page and picture must be reachable from index.html, quoted captions must match the program's
// caption tables, and guide::dossier must find the guide either beside the program or in the
// installed data folder.
const QString racine = QStringLiteral(ZUMI_SOURCES "/guide");
// Every picture is a capture of the virtual screen, or of one small box on it, cut out so that
// its text is read at its size.
const QSize taille_ecran(800, 600);

// Returns an empty string when the file cannot be opened, so callers' startsWith or contains
// checks fail rather than crash.
QString lire(const QString& chemin)
{
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

QStringList pages()
{
    return QDir(racine).entryList({ QStringLiteral("*.html") }, QDir::Files, QDir::Name);
}

struct Lien {
    QString attribut; // href or src
    QString valeur;
};

// Only double-quoted values are caught; matches come back in document order with the attribute
// name and its raw value.
QList<Lien> liens(const QString& html)
{
    static const QRegularExpression re(QStringLiteral("\\b(href|src)\\s*=\\s*\"([^\"]*)\""));
    QList<Lien> l;
    for (auto it = re.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        l << Lien { m.captured(1), m.captured(2) };
    }
    return l;
}

// The file a link leads to, inside the guide; empty when it leaves it.
QString cible(const QString& page, const QString& lien)
{
    // The fragment is dropped first, so an anchor-only link such as "#f1" resolves to the page
    // itself. For example, "editeur.html#f1" from index.html gives racine/editeur.html, while
    // "../x.html" cleans to a path outside racine and yields an empty string.
    const QString fichier = lien.section(QLatin1Char('#'), 0, 0);
    const QString chemin
        = QDir::cleanPath(QFileInfo(QDir(racine), page).dir().filePath(fichier.isEmpty() ? page : fichier));
    return chemin.startsWith(racine + QLatin1Char('/')) ? chemin : QString();
}

QString espaces_simples(QString t)
{
    // Any whitespace run, including CR/LF, becomes one space, so a caption's line breaks compare
    // equal to the page's wrapped text.
    static const QRegularExpression blancs(QStringLiteral("\\s+"));
    return t.replace(blancs, QStringLiteral(" ")).trimmed();
}

// Creates the parent folders and writes a minimal page; dossier_du_guide only needs the file to
// exist.
void ecrire(const QString& chemin)
{
    QDir().mkpath(QFileInfo(chemin).path());
    QFile f(chemin);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("<!DOCTYPE html>");
}

} // namespace

class tst_guide : public QObject {
    Q_OBJECT
private slots:
    void pages_du_programme();
    void page_data();
    void page();
    void tout_est_atteint();
    void messages_cites();
    void feuille_de_style();
    void dossier_du_guide();
};

void tst_guide::pages_du_programme()
{
    for (const char* p : { guide::page_sommaire, guide::page_reglages, guide::page_editeur,
             guide::page_resultats, guide::page_vue_classe })
        QVERIFY2(QFileInfo(QDir(racine).filePath(QLatin1String(p))).isFile(), p);
}

void tst_guide::page_data()
{
    QTest::addColumn<QString>("nom");
    // At least nine pages are required, so an empty or misplaced folder fails here instead of
    // producing no rows at all.
    QVERIFY(pages().size() >= 9);
    for (const QString& p : pages())
        QTest::addRow("%s", qPrintable(p)) << p;
}

void tst_guide::page()
{
    QFETCH(QString, nom);
    const QString html = lire(QDir(racine).filePath(nom));
    QVERIFY(html.startsWith(QLatin1String("<!DOCTYPE html>")));
    QVERIFY(html.contains(QLatin1String("<html lang=\"fr\">")));
    QVERIFY(html.contains(QLatin1String("<meta charset=\"utf-8\">")));
    QVERIFY2(!html.contains(QChar::ReplacementCharacter), "not UTF-8");
    // Plain pages: nothing runs, nothing is embedded.
    static const QRegularExpression actif(
        QStringLiteral("<\\s*(script|iframe|object|embed|form|base)\\b|\\son[a-z]+\\s*=|style\\s*="),
        QRegularExpression::CaseInsensitiveOption);
    // The failure message shows the first offending fragment.
    QVERIFY2(!actif.match(html).hasMatch(), qPrintable(actif.match(html).captured()));
    QVERIFY2(html.contains(QLatin1String("href=\"index.html\"")), "no way back to the contents");

    const QList<Lien> l = liens(html);
    QVERIFY(!l.isEmpty());
    for (const Lien& lien : l) {
        // No address outside the guide: no scheme, no network path, no absolute path.
        QVERIFY2(!lien.valeur.contains(QLatin1Char(':')) && !lien.valeur.startsWith(QLatin1Char('/'))
                && !lien.valeur.isEmpty(),
            qPrintable(lien.valeur));
        // Resolves the link against this page's folder; an empty result means the link left the
        // guide.
        const QString fichier = cible(nom, lien.valeur);
        QVERIFY2(!fichier.isEmpty() && QFileInfo(fichier).isFile(), qPrintable(lien.valeur));
        // Everything after the first '#' is the anchor, which must appear literally as id="…" in
        // the target file.
        const QString ancre = lien.valeur.section(QLatin1Char('#'), 1);
        if (!ancre.isEmpty())
            QVERIFY2(lire(fichier).contains(QStringLiteral("id=\"%1\"").arg(ancre)), qPrintable(lien.valeur));
    }

    // Pictures: a described capture, its size written in the page.
    static const QRegularExpression img(QStringLiteral("<img\\b[^>]*>"));
    int images = 0;
    // The increment counts each img tag that was checked.
    for (auto it = img.globalMatch(html); it.hasNext(); ++images) {
        const QString balise = it.next().captured();
        static const QRegularExpression alt(QStringLiteral("\\balt=\"([^\"]+)\""));
        QVERIFY2(alt.match(balise).hasMatch(), qPrintable(balise));
        // The first href or src in the tag is taken; a tag with neither gives an empty value,
        // which fails the .png check.
        const QString src = liens(balise).value(0).valeur;
        QVERIFY2(src.endsWith(QLatin1String(".png")), qPrintable(src));
        QImageReader lecteur(cible(nom, src));
        QCOMPARE(lecteur.format(), QByteArray("png"));
        const QSize taille = lecteur.size();
        // boundedTo leaves the size unchanged only if both sides fit 800×600, so 820×100 becomes
        // 800×100 and fails. isEmpty rejects an unreadable image.
        QVERIFY2(!taille.isEmpty() && taille.boundedTo(taille_ecran) == taille, qPrintable(src));
        QVERIFY2(balise.contains(
                     QStringLiteral("width=\"%1\" height=\"%2\"").arg(taille.width()).arg(taille.height())),
            qPrintable(balise));
    }
    QVERIFY2(images > 0, "a page without a picture");
}

void tst_guide::tout_est_atteint()
{
    // From the contents, following links: every page; from the pages, every picture.
    QSet<QString> vus { QStringLiteral("index.html") };
    QStringList a_lire { QStringLiteral("index.html") };
    QSet<QString> images;
    // Breadth-first walk from the contents; vus keeps cycles between pages from being followed
    // again.
    while (!a_lire.isEmpty()) {
        const QString page = a_lire.takeFirst();
        for (const Lien& lien : liens(lire(QDir(racine).filePath(page)))) {
            const QString relatif = QDir(racine).relativeFilePath(cible(page, lien.valeur));
            if (relatif.endsWith(QLatin1String(".html")) && !vus.contains(relatif)) {
                vus.insert(relatif);
                a_lire << relatif;
            } else if (relatif.endsWith(QLatin1String(".png"))) {
                images.insert(relatif);
            }
        }
    }
    const QStringList toutes = pages();
    // Set equality catches a page that no link reaches as well as a link to an HTML file the
    // folder lacks.
    QCOMPARE(QSet<QString>(toutes.cbegin(), toutes.cend()), vus);
    // Only images/ itself is scanned, without subfolders; each PNG there must be used by some
    // page.
    QDirIterator it(racine + QStringLiteral("/images"), { QStringLiteral("*.png") }, QDir::Files);
    while (it.hasNext())
        QVERIFY2(images.contains(QDir(racine).relativeFilePath(it.next())), qPrintable(it.filePath()));
}

void tst_guide::messages_cites()
{
    TableCaptions captions;
    captions.charger_captions(QStringLiteral(ZUMI_SOURCES "/ressourc/ZUMI.TXT"));
    captions.charger_captions(QStringLiteral(ZUMI_SOURCES "/ressourc/VOQ.TXT"));
    // Takes the text right after the data-caption attribute up to the next '<', so the attribute
    // must close its tag and the quoted text must hold no inner tag.
    static const QRegularExpression cite(QStringLiteral("data-caption=\"(\\d+)\">([^<]*)<"));
    int n = 0;
    for (const QString& p : pages()) {
        for (auto it = cite.globalMatch(lire(QDir(racine).filePath(p))); it.hasNext(); ++n) {
            const auto m = it.next();
            const QString caption = espaces_simples(captions.texte_caption(m.captured(1).toInt()));
            const QString texte = espaces_simples(m.captured(2));
            // The page may quote part of a caption, but an unknown caption number gives an empty
            // caption and fails.
            QVERIFY2(!caption.isEmpty() && caption.contains(texte),
                qPrintable(p + QStringLiteral(": ") + texte + QStringLiteral(" / ") + caption));
        }
    }
    // At least twenty quotes across all pages, so the check cannot pass vacuously.
    QVERIFY(n >= 20);
}

void tst_guide::feuille_de_style()
{
    const QString css = lire(racine + QStringLiteral("/guide.css"));
    QVERIFY(!css.isEmpty());
    // Without url( or @import the stylesheet pulls in no other file.
    QVERIFY(!css.contains(QLatin1String("url(")));
    QVERIFY(!css.contains(QLatin1String("@import")));
}

void tst_guide::dossier_du_guide()
{
    QTemporaryDir tmp;
    // A portable folder: the guide beside the program.
    const QString portable = tmp.filePath(QStringLiteral("zumi"));
    ecrire(portable + QStringLiteral("/guide/index.html"));
    // With index.html present beside the program, that folder is the guide.
    QCOMPARE(guide::dossier(portable), portable + QStringLiteral("/guide"));
    QCOMPARE(guide::chemin_page(portable, QStringLiteral("editeur.html")),
        portable + QStringLiteral("/guide/editeur.html"));

    // A package: the guide with the installed data.
    const QString programme = tmp.filePath(QStringLiteral("usr/lib/zumi"));
    QDir().mkpath(programme);
    // Neither beside the program nor in the installed data folder yet, so no guide is found.
    QCOMPARE(guide::dossier(programme), QString());
    // Missing: the place it would have beside the program, for the message.
    QCOMPARE(guide::chemin_page(programme, QStringLiteral("index.html")),
        programme + QStringLiteral("/guide/index.html"));
    // The installed data folder is usr/share/zumi, reached from the program's usr/lib/zumi.
    ecrire(tmp.filePath(QStringLiteral("usr/share/zumi/guide/index.html")));
    QCOMPARE(guide::dossier(programme), tmp.filePath(QStringLiteral("usr/share/zumi/guide")));
    QCOMPARE(guide::chemin_page(programme, QStringLiteral("classes.html")),
        tmp.filePath(QStringLiteral("usr/share/zumi/guide/classes.html")));
}

QTEST_GUILESS_MAIN(tst_guide)
#include "tst_guide.moc"
