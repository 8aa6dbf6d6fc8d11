#!/usr/bin/env bash
# Makes the workbooks of this folder again from liste.fods, with LibreOffice Calc 7.4 (packages
# libreoffice-calc-nogui and python3-uno; the system Python, which holds the uno module). A French locale makes Calc show 3,5 as a French
# teacher sees it. A private profile keeps the user's own LibreOffice settings out.
set -euo pipefail
cd "$(dirname "$0")"
export HOME="$(mktemp -d)" LANG=fr_FR.UTF-8
soffice --headless --convert-to ods liste.fods
soffice --headless --convert-to xlsx liste.fods
soffice --headless --convert-to 'csv:Text - txt - csv (StarCalc):59,34,76' liste.fods
# Dates, hours and numbers as Calc recognises them when typed (French locale, 1036).
soffice --headless --infilter='CSV:59,34,76,1,,1036' --convert-to ods dates.csv
soffice --headless --infilter='CSV:59,34,76,1,,1036' --convert-to xlsx dates.csv
/usr/bin/python3 proteger.py
/usr/bin/python3 - <<'PY'
import zipfile
# content.xml unpacking to 70 MB (70 kB packed): more than a part may unpack to.
with zipfile.ZipFile("bombe.ods", "w") as z:
    z.writestr(zipfile.ZipInfo("mimetype"), "application/vnd.oasis.opendocument.spreadsheet")
    z.writestr("content.xml", b"<a>" + b" " * (70 * 1024 * 1024) + b"</a>", zipfile.ZIP_DEFLATED, 9)
# A protected workbook as spreadsheets write one: a compound file (version 3, 512-byte sectors)
# holding the streams EncryptionInfo and EncryptedPackage, 4096 bytes each, their content made up.
import os, struct
FIN, LIBRE, FAT, AUCUN = 0xFFFFFFFE, 0xFFFFFFFF, 0xFFFFFFFD, 0xFFFFFFFF
entete = bytes.fromhex("D0CF11E0A1B11AE1") + bytes(16) + struct.pack("<HHHHH", 0x3E, 3, 0xFFFE, 9, 6)
entete += bytes(6) + struct.pack("<IIIIIIIII", 0, 1, 1, 0, 0x1000, FIN, 0, FIN, 0)
entete += struct.pack("<I", 0) + struct.pack("<I", LIBRE) * 108
chaine = [FAT, FIN] + list(range(3, 10)) + [FIN] + list(range(11, 18)) + [FIN]
secteur_fat = b"".join(struct.pack("<I", v) for v in chaine + [LIBRE] * (128 - len(chaine)))
def entree(nom, genre, droite, enfant, debut, taille):
    n = (nom + "\0").encode("utf-16-le") if nom else b""
    return (n.ljust(64, b"\0") + struct.pack("<HBBIII", len(n), genre, 1 if nom else 0, AUCUN, droite, enfant)
            + bytes(16 + 4 + 16) + struct.pack("<IQ", debut, taille))
dossier = (entree("Root Entry", 5, AUCUN, 1, FIN, 0) + entree("EncryptionInfo", 2, 2, AUCUN, 2, 4096)
           + entree("EncryptedPackage", 2, AUCUN, AUCUN, 10, 4096) + entree("", 0, AUCUN, AUCUN, 0, 0))
info = struct.pack("<HHI", 4, 4, 0x40) + b'<?xml version="1.0"?><encryption/>'
with open("protege.xlsx", "wb") as f:
    f.write(entete + secteur_fat + dossier + info.ljust(4096, b"\0")
            + struct.pack("<Q", 7782) + os.urandom(4088))
# A word-processor file: a zip, but no workbook.
with zipfile.ZipFile("texte.odt", "w") as z:
    z.writestr(zipfile.ZipInfo("mimetype"), "application/vnd.oasis.opendocument.text")
    z.writestr("content.xml", "<office:document-content/>", zipfile.ZIP_DEFLATED)
# A workbook whose only sheet is empty.
main = 'xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"'
rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
with zipfile.ZipFile("vide.xlsx", "w", zipfile.ZIP_DEFLATED) as z:
    z.writestr("xl/workbook.xml", f'<workbook {main} xmlns:r="{rel}"><sheets><sheet name="F" sheetId="1" r:id="rId1"/></sheets></workbook>')
    z.writestr("xl/worksheets/sheet1.xml", f"<worksheet {main}><sheetData/></worksheet>")
PY
rm -rf "$HOME"
