// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
// The backups window from the settings: reached by its button and its keys, the backups listed
// with what they hold, a restore only after the teacher's password, of the part chosen alone.
#include "banc_parametres.h"
#include "modal.h"
#include "common/c_fic.h"
#include "platform/controles.h"
#include "settings/fenetre_sauvegardes.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

using banc_parametres::ecrire;
using banc_parametres::lire;

class TstFenetreSauvegardes : public QObject, BancParametres {
    Q_OBJECT

private slots:
    void init()
    {
        preparer("Les chats\r\n");
        EtatCommun& etat = inst->etat;
        // Class 3 with two pupils, each with results, and a backup of that.
        QByteArray groupe(792, ' ');
        groupe.replace(0, 4, "Anna");
        groupe.replace(18, 5, "Bruno");
        ecrire(etat.chemin_groupes + "GROUPE03.DAT", groupe);
        ecrire(etat.chemin_groupes + "GROUPE03.PAR", "CE1\r\n-\r\n 0 \r\n");
        ecrire(etat.chemin_bilan + "ZUM_0300.DAT", "anna 1\r\n");
        ecrire(etat.chemin_bilan + "ZUM_0301.DAT", "bruno 1\r\n");
        ecrire(etat.chemin_groupes + "GROUPE04.DAT", QByteArray(792, ' '));
        QDir().mkpath(etat.chemin_programme + "_sauvegardes");
        QVERIFY(sauvegarde::ecrire(sauvegarde::lieux_de(etat), etat.chemin_programme + "_sauvegardes/zumi-2026-12-01.zip"));
        // Since then: both pupils' results changed, another class too.
        ecrire(etat.chemin_bilan + "ZUM_0300.DAT", "anna 2\r\n");
        ecrire(etat.chemin_bilan + "ZUM_0301.DAT", "bruno 2\r\n");
        ecrire(etat.chemin_groupes + "GROUPE04.DAT", QByteArray(792, 'x'));
    }

    void bouton_des_reglages()
    {
        auto f = ouvrir();
        QVERIFY(f);
        const EtatCommun& etat = inst->etat;
        // Its access letter is underlined: the words are the caption's.
        QCOMPARE(f->btn_sauvegardes->text().remove(QStringLiteral("<u>")).remove(QStringLiteral("</u>")),
            etat.texte_caption(950));
        QCOMPARE(f->btn_sauvegardes->accessibleName(), etat.texte_caption(958));
        QCOMPARE(f->btn_sauvegardes->accessibleDescription(), etat.texte_caption(951));
        // Reached with Tab, opened with the space bar, as every label button.
        f->btn_sauvegardes->setFocus();
        bool ouverte = false;
        quand_fenetre<sauvegardes>([&](sauvegardes* s) {
            ouverte = true;
            QCOMPARE(s->Liste_sauvegardes->count(), 1);
            s->btn_fermer->click();
        });
        QTest::keyClick(f->btn_sauvegardes, Qt::Key_Space);
        QTRY_VERIFY(ouverte);
    }

    void liste_et_restauration_data()
    {
        QTest::addColumn<int>("portee");
        QTest::addColumn<bool>("mot_passe_juste");
        QTest::addRow("un eleve") << int(sauvegarde::Portee::Eleve) << true;
        QTest::addRow("la classe") << int(sauvegarde::Portee::Classe) << true;
        QTest::addRow("tout") << int(sauvegarde::Portee::Tout) << true;
        QTest::addRow("mot de passe faux") << int(sauvegarde::Portee::Tout) << false;
    }
    void liste_et_restauration()
    {
        QFETCH(int, portee);
        QFETCH(bool, mot_passe_juste);
        EtatCommun& etat = inst->etat;
        etat.mode_mot_passe = 1;
        etat.mot_passe = QStringLiteral("ours");
        sauvegardes s(etat);
        QCOMPARE(s.Liste_sauvegardes->count(), 1);
        const QString ligne = s.Liste_sauvegardes->item(0)->text();
        // Two classes, two pupils, two results lines, three exercises.
        for (const char* nombre : { ": 2 ", ", 2 ", ", 3 " })
            QVERIFY2(ligne.contains(QLatin1String(nombre)), qPrintable(ligne));
        QCOMPARE(s.Liste_eleves->count(), 2);
        s.Liste_eleves->setCurrentIndex(1); // Bruno
        const QByteArray avant_restauration = lire(etat.chemin_bilan + "ZUM_0300.DAT");
        quand_modal([&](QWidget* w) {
            w->findChild<QLineEdit*>()->setText(mot_passe_juste ? QStringLiteral("ours") : QStringLiteral("loup"));
            // The next box: the refusal of the password, or what the restore did.
            repondre_boite(QMessageBox::Ok);
            qobject_cast<QDialog*>(w)->accept();
        });
        const bool fait = s.restaurer(sauvegarde::Portee(portee));
        QCOMPARE(fait, mot_passe_juste);
        const bool bruno = mot_passe_juste;
        const bool anna = mot_passe_juste && portee != int(sauvegarde::Portee::Eleve);
        const bool autre_classe = mot_passe_juste && portee == int(sauvegarde::Portee::Tout);
        QCOMPARE(lire(etat.chemin_bilan + "ZUM_0301.DAT"), QByteArray(bruno ? "bruno 1\r\n" : "bruno 2\r\n"));
        QCOMPARE(lire(etat.chemin_bilan + "ZUM_0300.DAT"), anna ? QByteArray("anna 1\r\n") : avant_restauration);
        QCOMPARE(lire(etat.chemin_groupes + "GROUPE04.DAT"), QByteArray(792, autre_classe ? ' ' : 'x'));
        // The state before is kept and listed, newest first.
        QCOMPARE(s.Liste_sauvegardes->count(), mot_passe_juste ? 2 : 1);
    }
};

QTEST_MAIN(TstFenetreSauvegardes)
#include "tst_fenetre_sauvegardes.moc"
