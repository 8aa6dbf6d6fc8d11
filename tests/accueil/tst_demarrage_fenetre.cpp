// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
// Start-up as the program does it: the main window in a temporary installation, its logo and
// About box, the start window and its link, and a start that cannot go on.
#include "common/etat_commun.h"
#include "common/splash.h"
#include "accueil/choix_elv.h"
#include "modal.h"
#include "platform/controles.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

// Each test builds its own temporary installation and window. The private desktop made in
// initTestCase is shared by every test, because the environment variables it sets hold for the
// whole process.
class TstDemarrageFenetre : public QObject
{
    Q_OBJECT

    QTemporaryDir xdg;
    // Path of the file the browser script writes, one argument per line. The script's redirection
    // overwrites it on each run.
    QString trace;

    static void ecrire(const QString& chemin, const QByteArray& octets)
    {
        QFile f(chemin);
        // QVERIFY in this void helper returns only from the helper, but the failure is still
        // recorded against the running test.
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(octets);
    }

    // An installation folder "zumi" inside a fresh parent folder.
    static QString installation(const QTemporaryDir& d)
    {
        // The installation sits one level below d: the start writes _groupes beside it, in d, and
        // _bilan inside it.
        const QString programme = d.filePath(QStringLiteral("zumi"));
        // mkpath makes both "zumi" and its "ressourc" folder in one call.
        QDir().mkpath(programme + QStringLiteral("/ressourc"));
        const QDir source(QStringLiteral(ZUMI_SOURCES "/ressourc"));
        // Only plain files are copied; subfolders of the source resources are not.
        for (const QString& n : source.entryList(QDir::Files))
            QFile::copy(source.filePath(n), programme + QStringLiteral("/ressourc/") + n);
        return programme;
    }

private slots:
    void initTestCase()
    {
        // A private desktop where web pages open with a script that notes its arguments.
        const QString apps = xdg.filePath(QStringLiteral("data/applications"));
        QDir().mkpath(apps);
        QDir().mkpath(xdg.filePath(QStringLiteral("config")));
        QDir().mkpath(xdg.filePath(QStringLiteral("systeme")));
        // XDG_DATA_DIRS is pointed at this private folder just below, so the system MIME database
        // is linked in to keep MIME type lookups working.
        QFile::link(QStringLiteral("/usr/share/mime"), xdg.filePath(QStringLiteral("systeme/mime")));
        qputenv("XDG_DATA_HOME", xdg.filePath(QStringLiteral("data")).toUtf8());
        qputenv("XDG_DATA_DIRS", xdg.filePath(QStringLiteral("systeme")).toUtf8());
        qputenv("XDG_CONFIG_HOME", xdg.filePath(QStringLiteral("config")).toUtf8());
        // "vide" is never created, so no system-wide mimeapps.list can override the private one.
        qputenv("XDG_CONFIG_DIRS", xdg.filePath(QStringLiteral("vide")).toUtf8());
        trace = xdg.filePath(QStringLiteral("trace.txt"));
        const QString script = xdg.filePath(QStringLiteral("navigateur.sh"));
        // Each argument goes on its own line. The quotes around %1 keep a trace path that holds
        // spaces in one piece.
        ecrire(script, QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > '%1'\n").arg(trace).toUtf8());
        // The desktop entry runs the script directly, so it needs the owner execute bit.
        QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        ecrire(apps + QStringLiteral("/navigateur.desktop"),
               QStringLiteral("[Desktop Entry]\nType=Application\nName=N\nExec=%1 %u\n").arg(script).toUtf8());
        // Makes navigateur.desktop the default handler for text/html, so opening a web address
        // runs the script instead of a real browser.
        ecrire(xdg.filePath(QStringLiteral("config/mimeapps.list")), "[Default Applications]\ntext/html=navigateur.desktop\n");
    }

    void logo_et_a_propos()
    {
        QTemporaryDir d;
        const QString programme = installation(d);
        EtatCommun etat;
        Choix_elv f(etat);
        // Queued before demarrer, because the box is modal and would otherwise block the call.
        repondre_boite(QMessageBox::No); // the first start's question about the settings
        QVERIFY(f.demarrer(programme));
        QVERIFY(QFileInfo(d.filePath(QStringLiteral("_groupes/GROUPE00.DAT"))).isFile());
        QVERIFY(QDir(programme + QStringLiteral("/_bilan")).exists());
        QVERIFY(f.isVisible());
        QVERIFY(f.support_titre->isVisible());
        QVERIFY(!f.dessin_logo->pixmap().isNull());
        // The first caption label of the title area carries the program name.
        QCOMPARE(f.support_titre->Etiqu_titre[0]->text(), QStringLiteral("ZUMI"));
        // The window is built before the captions are read: its controls are still named.
        const std::pair<QWidget*, int> noms[] = { { f.btn_quitter, 148 }, { f.btn_classePrecedente, 147 },
            { f.btn_ClasseSuivante, 146 }, { f.Liste_classes, 681 }, { f.Etiqu_classe, 150 } };
        for (const auto& [controle, caption] : noms) {
            // Checked to be non-empty first, so that two empty strings cannot pass the comparison
            // below.
            QVERIFY(!etat.texte_caption(caption).isEmpty());
            QCOMPARE(controle->accessibleName(), etat.texte_caption(caption));
        }

        QEvent entree(QEvent::Enter);
        // The Enter event is sent straight to the logo, with no real cursor, and the tip label
        // should then show caption 149.
        QCoreApplication::sendEvent(f.dessin_logo, &entree);
        QCOMPARE(f.Etiqu_conseil->text(), etat.texte_caption(149));

        QString texte, titre;
        // Registered before the click, because the About box opens modally inside mouseClick and
        // only this handler can close it.
        quand_modal([&](QWidget* w) {
            auto* boite = qobject_cast<QMessageBox*>(w);
            QVERIFY(boite);
            texte = boite->text();
            titre = boite->windowTitle();
            boite->accept();
        });
        QTest::mouseClick(f.dessin_logo, Qt::LeftButton);
        // The About text begins with a version line followed by a blank line.
        QVERIFY(texte.startsWith(QStringLiteral("V 3.2 - 32 bits\n\n")));
        QVERIFY(texte.contains(etat.reglages.adresse_web));
        QCOMPARE(titre, etat.texte_caption(800));
    }

    void lien_de_la_fenetre_de_depart()
    {
        QTemporaryDir d;
        EtatCommun etat;
        Choix_elv f(etat);
        repondre_boite(QMessageBox::No);
        const QString programme = installation(d);
        // Written after installation has copied the shipped resources, so this zumi.ini replaces
        // any copied one and the start reads this address.
        ecrire(programme + QStringLiteral("/ressourc/zumi.ini"),
            "[auteur]\r\nadresse_web=https://ecole.test/zumi\r\n");
        QVERIFY(f.demarrer(programme));
        // Removed so that only the run started by the click below can leave a trace.
        QFile::remove(trace);
        quand_modal([&](QWidget* w) {
            auto* s = qobject_cast<splash*>(w);
            QVERIFY(s);
            QVERIFY(!s->Image1->pixmap().isNull());
            QVERIFY(s->etiq->isVisible());
            QCOMPARE(s->windowTitle(), QStringLiteral("ZUMI - les exerciseurs"));
            QTest::mouseClick(s->Image1, Qt::LeftButton); // does nothing
            // Clicking the link label should open the address through the desktop default, which
            // runs navigateur.sh.
            QTest::mouseClick(s->etiq, Qt::LeftButton);
            s->Btn_Ok->click();
        });
        f.montrer_splash();
        // Polled, because the script runs as a separate process some time after the click.
        QTRY_VERIFY(QFileInfo(trace).size() > 0);
        QFile lu(trace);
        QVERIFY(lu.open(QIODevice::ReadOnly));
        // trimmed drops the newline that echo appends after the address.
        QCOMPARE(QString::fromUtf8(lu.readAll()).trimmed(), etat.reglages.adresse_web);
    }

    // The shipped settings name no address: the start window shows no link.
    void fenetre_de_depart_sans_adresse()
    {
        QTemporaryDir d;
        EtatCommun etat;
        Choix_elv f(etat);
        repondre_boite(QMessageBox::No);
        QVERIFY(f.demarrer(installation(d)));
        // With only the shipped resources, the settings hold an empty web address.
        QCOMPARE(etat.reglages.adresse_web, QString());
        bool cache = false;
        quand_modal([&](QWidget* w) {
            auto* s = qobject_cast<splash*>(w);
            QVERIFY(s);
            // Read inside the handler, because the window is gone once Ok is clicked.
            cache = !s->etiq->isVisible();
            s->Btn_Ok->click();
        });
        f.montrer_splash();
        QVERIFY(cache);
    }

    // A pupil's first key after the start window goes to the class list, never to Quit.
    void touches_apres_le_depart()
    {
        QTemporaryDir d;
        EtatCommun etat;
        Choix_elv f(etat);
        repondre_boite(QMessageBox::No);
        QVERIFY(f.demarrer(installation(d)));
        quand_modal([&](QWidget* w) {
            if (auto* s = qobject_cast<splash*>(w))
                s->Btn_Ok->click();
        });
        f.montrer_splash();
        QCOMPARE(f.focusWidget(), f.Liste_classes);
    }

    void dossier_des_resultats_impossible()
    {
        QTemporaryDir d;
        const QString programme = installation(d);
        // A plain file named _bilan takes the place where the results folder must be made, so
        // creating the folder fails.
        ecrire(programme + QStringLiteral("/_bilan"), "un fichier, pas un dossier");
        EtatCommun etat;
        Choix_elv f(etat);
        QString texte;
        // The only modal box expected is the failure message. The handler accepts it so that
        // demarrer can return.
        quand_modal([&](QWidget* w) {
            auto* boite = qobject_cast<QMessageBox*>(w);
            QVERIFY(boite);
            texte = boite->text();
            boite->accept();
        });
        QVERIFY(!f.demarrer(programme));
        // The folder, and why it cannot be made.
        QVERIFY2(texte.startsWith(etat.texte_caption(586)), qPrintable(texte));
        QVERIFY2(texte.contains(programme + QStringLiteral("/_bilan")), qPrintable(texte));
        // A failed start leaves the main window hidden.
        QVERIFY(!f.isVisible());
        // Nothing was written: no first group.
        QVERIFY(QDir(d.filePath(QStringLiteral("_groupes"))).entryList(QDir::Files).isEmpty());
    }

    void echap_termine()
    {
        QTemporaryDir d;
        EtatCommun etat;
        // Allocated on the heap, because WA_DeleteOnClose deletes the window itself. The QPointer
        // becomes null once that happens.
        auto* f = new Choix_elv(etat);
        f->setAttribute(Qt::WA_DeleteOnClose);
        QPointer<Choix_elv> garde(f);
        repondre_boite(QMessageBox::No);
        QVERIFY(f->demarrer(installation(d)));
        // Escape is sent to the names area. The window should close, and with it be deleted.
        QTest::keyClick(f->support_noms, Qt::Key_Escape);
        // Polled, because a widget closed with WA_DeleteOnClose is deleted later through
        // deleteLater.
        QTRY_VERIFY(garde.isNull());
    }
};

// Creates the application and runs every private slot in turn, initTestCase first.
QTEST_MAIN(TstDemarrageFenetre)
#include "tst_demarrage_fenetre.moc"
