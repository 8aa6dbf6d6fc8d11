#!/usr/bin/python3
"""Saves liste.ods again with the password "zumi" through LibreOffice's own API (the command
line has no password option). Run by faire.sh.

The same for .xlsx ("Calc MS Excel 2007 XML" with EncryptionData OOXPassword, or Password, by
storeToURL or storeAsURL) fails headless in LibreOffice 7.4 with "Error Area:Io Class:Write
Code:16": faire.sh builds protege.xlsx itself."""
import os, subprocess, time
import uno
from com.sun.star.beans import PropertyValue


def prop(nom, valeur):
    p = PropertyValue()
    p.Name, p.Value = nom, valeur
    return p


ici = os.path.dirname(os.path.abspath(__file__))
tuyau = "zumi_fixtures_%d" % os.getpid()
office = subprocess.Popen(["soffice", "--headless", "--norestore",
                           "--accept=pipe,name=%s;urp;" % tuyau])
try:
    resolveur = uno.getComponentContext().ServiceManager.createInstanceWithContext(
        "com.sun.star.bridge.UnoUrlResolver", uno.getComponentContext())
    for _ in range(120):
        try:
            ctx = resolveur.resolve("uno:pipe,name=%s;urp;StarOffice.ComponentContext" % tuyau)
            break
        except Exception:
            time.sleep(0.5)
    bureau = ctx.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", ctx)
    doc = bureau.loadComponentFromURL(uno.systemPathToFileUrl(os.path.join(ici, "liste.ods")),
                                      "_blank", 0, (prop("Hidden", True),))
    doc.storeToURL(uno.systemPathToFileUrl(os.path.join(ici, "protege.ods")),
                   (prop("FilterName", "calc8"), prop("Password", "zumi")))
finally:
    try:
        doc.close(True)
        bureau.terminate()
    except Exception:
        pass
    try:
        office.wait(timeout=30)
    except subprocess.TimeoutExpired:
        office.terminate()
