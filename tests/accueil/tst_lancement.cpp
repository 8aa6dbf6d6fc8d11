// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#include "common/boite_saisie.h"
#include "common/fichier_demande.h"
#include "editor/editeur.h"
#include "editor/ouvrir_editeur.h"
#include "installation.h"
#include "modal.h"

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

// "zumi FILE": which file the command line names, and the road to the editor.
class TstLancement : public QObject {
    Q_OBJECT

    static void ecrire(const QString& chemin, const QByteArray& octets)
    {
        QFile f(chemin);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(octets);
    }

private slots:
    void fichier_demande_data()
    {
        // "@" is replaced by the temporary folder's path at run time, in both the arguments and
        // the expected result.
        QTest::addColumn<QStringList>("arguments"); // "@" stands for the test's folder
        QTest::addColumn<QString>("attendu");
        // With no argument, no file is named and the result is empty.
        QTest::addRow("aucun") << QStringList() << "";
        QTest::addRow("chemin complet") << QStringList { "@/ANIMAUX.ZUM" } << "@/ANIMAUX.ZUM";
        // A relative name is resolved against the folder passed as the second argument of
        // fichier_demande.
        QTest::addRow("relatif au dossier courant") << QStringList { "ANIMAUX.ZUM" } << "@/ANIMAUX.ZUM";
        // The ".." through "sous" is folded away, so the result matches the plain path.
        QTest::addRow("détour") << QStringList { "sous/../ANIMAUX.ZUM" } << "@/ANIMAUX.ZUM";
        // Leading options are skipped, and the file argument after them is taken.
        QTest::addRow("options passées")
            << QStringList { "-style", "--x", "@/mon exercice.zum" } << "@/mon exercice.zum";
        // A local file address is decoded: %20 becomes the space in the real name.
        QTest::addRow("adresse de fichier")
            << QStringList { "file://@/mon%20exercice.zum" } << "@/mon exercice.zum";
        // A missing file, a folder, or a file address naming another host all give an empty
        // result.
        QTest::addRow("absent") << QStringList { "@/ABSENT.ZUM" } << "";
        QTest::addRow("dossier") << QStringList { "@/sous" } << "";
        QTest::addRow("adresse distante") << QStringList { "file://serveur/x.zum" } << "";
    }
    void fichier_demande()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, attendu);
        QTemporaryDir d;
        QDir().mkpath(d.filePath(QStringLiteral("sous")));
        ecrire(d.filePath(QStringLiteral("ANIMAUX.ZUM")), "Animaux\r\n");
        ecrire(d.filePath(QStringLiteral("mon exercice.zum")), "Le mien\r\n");
        // Edited in place, because the temporary path is only known once d exists.
        for (QString& a : arguments)
            a.replace(QLatin1Char('@'), d.path());
        // The :: prefix reaches the free function, since this test slot has the same name.
        QCOMPARE(::fichier_demande(arguments, d.path()), attendu.replace(QLatin1Char('@'), d.path()));
    }

    void editeur_apres_accord_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("reponse"); // Oui/Non for the question, else the password typed
        QTest::addColumn<bool>("ouvert");
        QTest::addRow("oui") << 0 << "Oui" << true;
        QTest::addRow("non") << 0 << "Non" << false;
        // The password is stored as "CHAT" and the typed "chat" opens the editor, so the
        // comparison ignores case.
        QTest::addRow("mot de passe") << 1 << "chat" << true;
        QTest::addRow("mauvais mot de passe") << 1 << "chien" << false;
    }
    void editeur_apres_accord()
    {
        QFETCH(int, mode);
        QFETCH(QString, reponse);
        QFETCH(bool, ouvert);
        InstallationTest inst;
        EtatCommun& etat = inst.etat;
        etat.mode_mot_passe = mode;
        etat.mot_passe = QStringLiteral("CHAT");
        QTemporaryDir ailleurs;
        // The "<i>" in the name checks that the question shows the path as plain text rather than
        // as markup.
        const QString fichier = ailleurs.filePath(QStringLiteral("Mes <i>animaux.zum"));
        // The first line is the exercise title that the editor should show in Saisie_titre.
        ecrire(fichier, "Les petits\r\nchat|chaton\r\n");

        QString question, refus;
        QString titre_editeur, titre_lu;
        // One handler serves the first modal window: a yes/no box in mode 0, or the input box in
        // mode 1.
        quand_modal([&](QWidget* w) {
            if (auto* boite = qobject_cast<QMessageBox*>(w)) {
                question = boite->text();
                QCOMPARE(boite->textFormat(), Qt::PlainText);
                boite->button(reponse == QStringLiteral("Oui") ? QMessageBox::Yes : QMessageBox::No)->click();
            } else if (auto* boite = qobject_cast<boite_saisie*>(w)) {
                question = boite->Etiqu_comment->text();
                boite->saisie_texte->setText(reponse);
                // A wrong password is told before the question goes.
                if (!ouvert)
                    quand_fenetre<QMessageBox>([&refus](QMessageBox* m) {
                        refus = m->text();
                        m->accept();
                    });
                boite->Btn_Ok->click();
            }
            // The editor, when it comes, is read and closed.
            quand_fenetre<Editeur>([&](Editeur* e) {
                titre_editeur = e->windowTitle();
                titre_lu = e->Saisie_titre->text();
                e->close();
            });
        });
        // nullptr: no parent window is given.
        QCOMPARE(ouvrir_dans_editeur(etat, nullptr, fichier), ouvert);
        QVERIFY(question.startsWith(etat.texte_caption(765)));
        QVERIFY(question.contains(fichier));
        if (ouvert) {
            QCOMPARE(titre_lu, QStringLiteral("Les petits"));
            // The file's name, not its whole path.
            QVERIFY2(titre_editeur.endsWith(QFileInfo(fichier).fileName()), qPrintable(titre_editeur));
            QVERIFY(!titre_editeur.contains(QFileInfo(fichier).path()));
        } else {
            // Gives a wrongly opened editor 50 ms to appear and fill titre_editeur before the
            // check.
            QTest::qWait(50);
            QVERIFY(titre_editeur.isEmpty());
        }
        // A refusal text exists only in password mode after a wrong password; every other row
        // expects an empty string.
        QCOMPARE(refus, mode == 1 && !ouvert ? etat.texte_caption(715) : QString());
    }
};

QTEST_MAIN(TstLancement)
#include "tst_lancement.moc"
