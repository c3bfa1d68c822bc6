# Pastes the system clipboard into a new LibreOffice Writer document over UNO and reports what arrived.
# Usage: /usr/bin/python3 clipboard_paste_check.py PORT
import json
import sys
import time

import uno

port = sys.argv[1]
local = uno.getComponentContext()
resolver = local.ServiceManager.createInstanceWithContext("com.sun.star.bridge.UnoUrlResolver", local)
ctx = None
for _ in range(300):
    try:
        ctx = resolver.resolve(f"uno:socket,host=127.0.0.1,port={port};urp;StarOffice.ComponentContext")
        break
    except Exception:
        time.sleep(0.2)
if ctx is None:
    sys.exit("LibreOffice did not answer")
smgr = ctx.ServiceManager
clipboard = smgr.createInstanceWithContext("com.sun.star.datatransfer.clipboard.SystemClipboard", ctx)
flavors = [f.MimeType.split(";")[0] for f in clipboard.getContents().getTransferDataFlavors()]
desktop = smgr.createInstanceWithContext("com.sun.star.frame.Desktop", ctx)
doc = desktop.loadComponentFromURL("private:factory/swriter", "_blank", 0, ())
dispatcher = smgr.createInstanceWithContext("com.sun.star.frame.DispatchHelper", ctx)
dispatcher.executeDispatch(doc.getCurrentController().getFrame(), ".uno:Paste", "", 0, ())
portions = []
paragraphs = doc.getText().createEnumeration()
while paragraphs.hasMoreElements():
    para = paragraphs.nextElement()
    if not para.supportsService("com.sun.star.text.Paragraph"):
        continue
    parts = para.createEnumeration()
    while parts.hasMoreElements():
        part = parts.nextElement()
        if part.getString():
            portions.append({"text": part.getString(), "color": part.CharColor, "bold": part.CharWeight > 100,
                             "italic": int(part.CharPosture.value != "NONE"), "font": part.CharFontName})
print(json.dumps({"flavors": flavors, "text": doc.getText().getString(), "portions": portions}))
doc.close(True)
