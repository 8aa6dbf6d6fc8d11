// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#include "common/accord.h"
#include "common/boite_saisie.h"
#include <QAccessible>
#include "common/demarrage.h"
#include "common/mot_passe.h"
#include "common/sons.h"
#include "common/splash.h"
#include "modal.h"
#include "platform/son.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

// Start-up's folders, the teacher confirmation and the sound switch.
class TstDemarrage : public QObject
{
    Q_OBJECT

    QTemporaryDir racine;
    // The program folder, racine/ecole/zumi. The groups folder is expected beside it, in
    // racine/ecole.
    QString programme;
    QString secours; // the rescue password's digest
    QString systeme; // the system settings file

    // Copies the top-level files of the source resource folder, not its subfolders. QFile::copy
    // does not overwrite existing files, and its failures are ignored here.
    static void copier_ressources(const QString& vers)
    {
        QDir().mkpath(vers);
        const QDir source(QStringLiteral(ZUMI_SOURCES "/ressourc"));
        for (const QString& n : source.entryList(QDir::Files))
            QFile::copy(source.filePath(n), vers + QLatin1Char('/') + n);
    }

private slots:
    void initTestCase()
    {
        programme = racine.filePath(QStringLiteral("ecole/zumi"));
        copier_ressources(programme + QStringLiteral("/ressourc"));
        // The administrator's rescue password; one in the class's settings file is no rescue.
        secours = empreinte_mot_passe(QStringLiteral("TUVALE"));
        systeme = racine.filePath(QStringLiteral("etc-zumi.ini"));
        QFile f(systeme);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // An empty [dossier] section comes first, so the rescue key must be found inside
        // [securite] rather than on the file's first lines.
        f.write("[dossier]\n[securite]\nmot_passe_secours=" + secours.toLatin1() + "\n");
        f.close();
        // The environment variable points the settings code at this file; the check of
        // reglages.mot_passe_secours in dossiers_crees_puis_gardes depends on it.
        qputenv("ZUMI_ESSAI_FICHIER_SYSTEME", QFile::encodeName(systeme));
        QFile ini(programme + QStringLiteral("/ressourc/zumi.ini"));
        QVERIFY(ini.open(QIODevice::Append));
        // Plain passwords placed in the class's settings file. The tests expect them to be ignored
        // as a rescue: the rescue still matches only TUVALE, whose digest is in the system file.
        ini.write("[securite]\r\nmot_passe_secours=ELEVE\r\nmot_passe_maitre=ELEVE\r\n");
    }

    void dossiers_crees_puis_gardes_data()
    {
        QTest::addColumn<QString>("dossier");
        // The program path is given with and without a trailing slash; both must end up with
        // exactly one.
        QTest::addRow("sans barre") << QString();
        QTest::addRow("avec barre") << QStringLiteral("/");
    }
    void dossiers_crees_puis_gardes()
    {
        QFETCH(QString, dossier);
        EtatCommun etat;
        fixer_chemins(etat, programme + dossier);
        QCOMPARE(etat.chemin_programme, programme + QLatin1Char('/'));
        QCOMPARE(etat.chemin_ressources, programme + QStringLiteral("/ressourc/"));
        QCOMPARE(etat.texte_caption(800), QStringLiteral("ZUMI"));
        QCOMPARE(etat.reglages.mot_passe_secours, secours);
        QCOMPARE(creer_dossiers(etat), Demarrage::Ok);
        // The groups folder lives in the parent of the program folder, while the results folder
        // lives inside it.
        QCOMPARE(etat.chemin_groupes, racine.filePath(QStringLiteral("ecole/_groupes/")));
        QCOMPARE(etat.chemin_bilan, programme + QStringLiteral("/_bilan/"));
        QVERIFY(QDir(etat.chemin_groupes).exists());
        QVERIFY(QDir(etat.chemin_bilan).exists());

        // An existing folder and its files are left as they are.
        QFile garde(etat.chemin_groupes + QStringLiteral("GROUPE00.DAT"));
        QVERIFY(garde.open(QIODevice::WriteOnly));
        garde.write("x");
        garde.close();
        // A second run must succeed, keep the existing file's one byte, and leave no ~essai.tmp
        // behind in the groups folder.
        QCOMPARE(creer_dossiers(etat), Demarrage::Ok);
        QCOMPARE(QFileInfo(garde).size(), 1);
        QVERIFY(!QFile::exists(etat.chemin_groupes + QStringLiteral("~essai.tmp")));
    }

    void dossier_bilan_impossible()
    {
        QTemporaryDir d;
        const QString p = d.filePath(QStringLiteral("prog"));
        QDir().mkpath(p);
        // A plain file where the results folder should be: it can be neither written nor created.
        QFile bloque(p + QStringLiteral("/_bilan"));
        QVERIFY(bloque.open(QIODevice::WriteOnly));
        bloque.close();
        EtatCommun etat;
        fixer_chemins(etat, p);
        // The failure is reported, and chemin_bilan is cleared so that no later code writes to the
        // blocked path.
        QCOMPARE(creer_dossiers(etat), Demarrage::BilanImpossible);
        QVERIFY(etat.chemin_bilan.isEmpty());
    }

    void reglages_data()
    {
        QTest::addColumn<QByteArray>("fichier"); // empty: no settings file
        QTest::addColumn<QString>("adresse");
        QTest::addColumn<QStringList>("contact");
        const QString rien;
        // A comma inside a value does not split it. The value is read from the [auteur] section.
        QTest::addRow("virgule") << QByteArray("[securite]\r\nmot_passe_maitre=TU,VALE\r\n[auteur]\r\n"
                                               "contact1=12 rue des Ecoles, Dijon\r\n")
                                 << rien << QStringList { QStringLiteral("12 rue des Ecoles, Dijon") };
        // Keys before any section header are still read, and LF-only endings are accepted. Outer
        // quotes are removed, so ""x"" yields "x", while a lone quote has no pair and is kept as
        // it is.
        QTest::addRow("guillemets") << QByteArray(
            "contact1=\"Atelier, ZUMI\"\ncontact2=\"\"x\"\"\ncontact3=\"\n")
                                    << rien << QStringList { "Atelier, ZUMI", "\"x\"", "\"" };
        // Bytes are read as Windows-1252: 0xC9 gives É, 0x96 the en dash and 0x80 the euro sign.
        const QByteArray accents("contact1=\xC9"
                                 "cole \x96 \x80\r\nmot_passe_maitre=\xC9L\xC8VE\r\n");
        QTest::addRow("accents 1252")
            << accents << rien << QStringList { QStringLiteral("École – €") };
        QTest::addRow("absent") << QByteArray() << rien << QStringList();
        // Lines starting with ; or # are ignored, blanks around section names, keys and values are
        // trimmed, and everything after the first '=' is kept, as in the URL's "d=e". A lone
        // contact2 yields a one-element list, with no empty slot left for contact1.
        const QByteArray blancs(
            "; mot_passe_maitre=NON\n# adresse_web=non\n\n  [auteur]  \n"
            "  adresse_web  =  https://a.b/c?d=e  \nmot_passe_maitre = TUVALE\ncontact2 =deux\n");
        QTest::addRow("blancs et commentaires")
            << blancs << QStringLiteral("https://a.b/c?d=e")
            << QStringList { "deux" };
    }
    void reglages()
    {
        QFETCH(QByteArray, fichier);
        QFETCH(QString, adresse);
        QFETCH(QStringList, contact);
        QTemporaryDir d;
        const QString chemin = d.filePath(QStringLiteral("zumi.ini"));
        QFile f(chemin);
        if (!fichier.isEmpty()) {
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(fichier);
            f.close();
        }
        const Reglages r = lire_reglages(chemin);
        // Whatever else the file holds, lire_reglages leaves the rescue password empty in every
        // row.
        QCOMPARE(r.mot_passe_secours, QString());
        QCOMPARE(r.adresse_web, adresse);
        QCOMPARE(r.contact, contact);
    }

    // The rescue password: a digest in the [securite] section of the system settings file.
    void mot_passe_secours_data()
    {
        QTest::addColumn<QByteArray>("fichier"); // "@" stands for a digest
        QTest::addColumn<bool>("trouve");
        // Only a digest inside [securite] counts, with blanks around '=' allowed. A plain-text
        // value, the key in another section, or a missing file all give an empty string.
        QTest::addRow("empreinte") << QByteArray("[securite]\r\nmot_passe_secours = @\r\n") << true;
        QTest::addRow("en clair") << QByteArray("[securite]\nmot_passe_secours=TUVALE\n") << false;
        QTest::addRow("autre section") << QByteArray("[dossier]\nmot_passe_secours=@\n") << false;
        QTest::addRow("absent") << QByteArray() << false;
    }
    void mot_passe_secours()
    {
        QFETCH(QByteArray, fichier);
        QFETCH(bool, trouve);
        QTemporaryDir d;
        const QString chemin = d.filePath(QStringLiteral("zumi.ini"));
        if (!fichier.isEmpty()) {
            QFile f(chemin);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(fichier.replace("@", secours.toLatin1()));
        }
        // The leading :: selects the free function, because this class has a slot with the same
        // name.
        QCOMPARE(::mot_passe_secours(chemin), trouve ? secours : QString());
    }

    void accord_sans_mot_de_passe()
    {
        EtatCommun etat;
        fixer_chemins(etat, programme);
        // The state is left as fixer_chemins sets it, and the Yes or No answer given before each
        // call decides its result.
        repondre_boite(QMessageBox::Yes);
        QVERIFY(demander_accord(etat, nullptr, QStringLiteral("Supprimer ?")));
        repondre_boite(QMessageBox::No);
        QVERIFY(!demander_accord(etat, nullptr, QStringLiteral("Supprimer ?")));
    }

    void accord_avec_mot_de_passe_data()
    {
        QTest::addColumn<QString>("mot_passe");
        QTest::addColumn<QString>("reponse");
        QTest::addColumn<bool>("accepter");
        QTest::addColumn<bool>("attendu");
        // An answer is accepted, ignoring case and surrounding blanks, if it matches either the
        // teacher's password or the rescue TUVALE, whose digest sits in the system file. With an
        // empty password, an empty answer or a cancel gives agreement, but any typed answer is
        // refused.
        QTest::addRow("maître minuscules") << "Chat" << "tuvale" << true << true;
        QTest::addRow("maître mélangé") << "Chat" << "TuVaLe" << true << true;
        QTest::addRow("maître en blancs") << "Chat" << "  TUVALE " << true << true;
        QTest::addRow("maître accentué") << "Élève" << "éLÈVE" << true << true;
        QTest::addRow("maître faux") << "Chat" << "chien" << true << false;
        QTest::addRow("enseignant") << "Chat" << "CHAT" << true << true;
        QTest::addRow("annulé") << "Chat" << "chat" << false << false;
        QTest::addRow("vide accepté") << "" << "" << true << true;
        QTest::addRow("vide annulé") << "" << "x" << false << true;
        QTest::addRow("vide refusé si réponse") << "" << "x" << true << false;
    }
    void accord_avec_mot_de_passe()
    {
        QFETCH(QString, mot_passe);
        QFETCH(QString, reponse);
        QFETCH(bool, accepter);
        QFETCH(bool, attendu);
        EtatCommun etat;
        fixer_chemins(etat, programme);
        // This mode makes demander_accord open the password box that the handler below expects.
        etat.mode_mot_passe = 1;
        etat.mot_passe = mot_passe;
        QString invite;
        int longueur = 0;
        bool masque = false;
        // A refused password is told before the question goes.
        QString refus;
        bool question_visible = false;
        int fois_question = 0;
        bool role_mot_passe = false;
        quand_modal([&](QWidget* w) {
            auto* boite = qobject_cast<boite_saisie*>(w);
            QVERIFY(boite);
            invite = boite->Etiqu_comment->text();
            longueur = boite->saisie_texte->maxLength();
            masque = boite->saisie_texte->echoMode() == QLineEdit::Password;
            // A screen reader hears the question once, whatever it reads of the box.
            QString lu;
            // Name and description are gathered from the box, the field and the label, skipping
            // any that are invisible; the question must occur exactly once in the combined text.
            for (QObject* o : { static_cast<QObject*>(boite), static_cast<QObject*>(boite->saisie_texte),
                     static_cast<QObject*>(boite->Etiqu_comment) }) {
                QAccessibleInterface* i = QAccessible::queryAccessibleInterface(o);
                if (!i->state().invisible)
                    lu += i->text(QAccessible::Name) + '\n' + i->text(QAccessible::Description) + '\n';
            }
            fois_question = int(lu.count(QStringLiteral("Créer un groupe ?")));
            role_mot_passe = QAccessible::queryAccessibleInterface(boite->saisie_texte)->state().passwordEdit;
            boite->saisie_texte->setText(reponse);
            // Only a refused answer opens a message box. The handler records its text and whether
            // the password box is still on screen at that moment.
            if (accepter && !attendu)
                quand_fenetre<QMessageBox>([&, boite](QMessageBox* m) {
                    refus = m->text();
                    question_visible = boite->isVisible();
                    m->accept();
                });
            accepter ? boite->Btn_Ok->click() : boite->btn_annuler->click();
        });
        QCOMPARE(demander_accord(etat, nullptr, QStringLiteral("Créer un groupe ?")), attendu);
        // The refusal text is caption 715. When no message box opens, refus stays empty.
        QCOMPARE(refus, accepter && !attendu ? etat.texte_caption(715) : QString());
        QCOMPARE(question_visible, accepter && !attendu);
        // The prompt is the question, a CR LF, then caption 120, and the field is limited to 20
        // characters.
        QCOMPARE(invite, QStringLiteral("Créer un groupe ?\r\n") + etat.texte_caption(120));
        QCOMPARE(longueur, 20);
        QVERIFY(masque);
        QCOMPARE(fois_question, 1);
        QVERIFY(role_mot_passe);
    }

    void saisie_refuse_ce_que_les_fichiers_ne_gardent_pas()
    {
        EtatCommun etat;
        boite_saisie boite(etat);
        boite.preparer(QStringLiteral("?"), 3, false);
        boite.show();
        boite.saisie_texte->setFocus();
        // Each character is sent as a typed key carrying only its text, so it passes through the
        // field's input filtering. The CJK character has no Windows-1252 byte, while é and œ do,
        // so only that one is dropped.
        for (QChar c : QStringLiteral("é\u4E2Dœz"))
            QTest::sendKeyEvent(QTest::KeyAction::Click, boite.saisie_texte, Qt::Key_unknown, QString(c), Qt::NoModifier);
        QCOMPARE(boite.saisie_texte->text(), QStringLiteral("éœz"));
        QTest::keyClick(boite.saisie_texte, Qt::Key_Return);
        // Return validates the box, and the kept text is handed back through texte_retour.
        QCOMPARE(etat.texte_retour, QStringLiteral("éœz"));
    }

    // What the background work of the start has to say (a backup that failed) is one line of
    // the start window, whether it comes before the window or while it is open.
    void ligne_du_demarrage()
    {
        EtatCommun etat;
        fixer_chemins(etat, programme);
        {
            splash s(etat);
            QVERIFY(s.Etiqu_sauvegarde->isHidden());
            // Announced while a start window is open: the hidden line appears at once, shown as
            // plain text, so the markup is displayed literally.
            annoncer_au_demarrage(QStringLiteral("La sauvegarde du jour n'a pas été faite. <b>disque</b>"));
            QVERIFY(!s.Etiqu_sauvegarde->isHidden());
            QCOMPARE(s.Etiqu_sauvegarde->textFormat(), Qt::PlainText);
            QVERIFY(s.Etiqu_sauvegarde->text().endsWith(QLatin1String("<b>disque</b>")));
        }
        // A start window created after the announcement still shows the line, placed clear of the
        // OK button.
        splash plus_tard(etat);
        QVERIFY(!plus_tard.Etiqu_sauvegarde->isHidden());
        QVERIFY(!plus_tard.Etiqu_sauvegarde->geometry().intersects(plus_tard.Btn_Ok->geometry()));
    }

    void son_coupe()
    {
        EtatCommun etat;
        fixer_chemins(etat, programme);
        const QString wav = etat.chemin_ressources + etat.texte_caption(405);
        // A positive duration proves the file is a readable WAV, so an unchanged counter below
        // means the switch blocked it, not the file.
        QVERIFY(son::duree_wav_ms(wav) > 0);
        const int avant = son::nombre_lectures();
        etat.option_son = 0;
        jouer_son(etat, wav, 0);
        jouer_son(etat, wav, 1);
        // With the sound off, neither call counts as a playback, whatever the second argument.
        QCOMPARE(son::nombre_lectures(), avant);
        etat.option_son = 1;
        jouer_son(etat, wav, 0); // never hangs, device or not
        jouer_son(etat, etat.chemin_ressources + QStringLiteral("absent.wav"), 0);
        // With the sound on, only the existing file counts, so the counter rises by exactly one.
        QCOMPARE(son::nombre_lectures(), avant + 1);
    }
};

// QTEST_MAIN builds a full application, because the slots create and click widgets.
QTEST_MAIN(TstDemarrage)
#include "tst_demarrage.moc"
