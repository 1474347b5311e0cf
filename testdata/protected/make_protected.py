#!/usr/bin/python3
"""Writes the protected and legacy sample files under testdata/protected/.

protected.docx: a small document whose settings carry document protection
(read-only, enforced, with hash and salt metadata) and whose body holds two
permission ranges, one for a user and one for a group. Deterministic.

protected-encrypted.docx and report-encrypted.docx: protected.docx and
../docx/report.docx (two cipher segments) encrypted with the password
"penlark-test" by the npm package officecrypto-tool (agile encryption,
SHA-512, AES-256, spin count 100000), then decrypted again by Debian's
python3-msoffcrypto-tool as an independent check that the bytes come back.
The encryption uses fresh random salts, so each run writes other bytes.

The tools are for making these files only; the build never needs them:

    apt-get install python3-msoffcrypto-tool
    npm install --prefix /some/dir officecrypto-tool
    OFFICECRYPTO_TOOL=/some/dir /usr/bin/python3 testdata/protected/make_protected.py
"""

import io
import os
import subprocess
import sys

import msoffcrypto

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "docx", "sources"))
import make_samples as s  # noqa: E402

PASSWORD = "penlark-test"


def protected_parts():
    body = [
        s.para("Title", "Protected memo"),
        s.para(None, "Only the ranges below may be edited."),
        s.para(None, s.raw('<w:permStart w:id="1" w:ed="editor@example.test"/>'),
               "Editable by one user.", s.raw('<w:permEnd w:id="1"/>')),
        s.para(None, s.raw('<w:permStart w:id="2" w:edGrp="everyone"/>'),
               "Editable by everyone.", s.raw('<w:permEnd w:id="2"/>')),
        s.para(None, "Closing line."),
    ]
    document = s.document("".join(body), s.section('<w:pgSz w:w="11906" w:h="16838"/><w:pgMar w:top="1134" w:right="1134" w:bottom="1134" w:left="1134" w:header="709" w:footer="709" w:gutter="0"/>'))
    settings = (f'{s.DECL}<w:settings {s.NS}><w:zoom w:percent="100"/>'
                '<w:documentProtection w:edit="readOnly" w:enforcement="1" w:cryptProviderType="rsaAES" '
                'w:cryptAlgorithmClass="hash" w:cryptAlgorithmType="typeAny" w:cryptAlgorithmSid="14" '
                'w:cryptSpinCount="100000" w:hashValue="q2bLwGfGd5QIEW1wCsHeE5B8SbM4yZpyS5Ayq3LD7hc=" '
                'w:saltValue="YWJjZGVmZ2hpamtsbW5vcA=="/>'
                '<w:defaultTabStop w:val="709"/></w:settings>')
    overrides = [("word/document.xml", s.CT_MAIN + "document.main+xml"),
                 ("word/styles.xml", s.CT_MAIN + "styles+xml"),
                 ("word/settings.xml", s.CT_MAIN + "settings+xml"),
                 ("docProps/core.xml", "application/vnd.openxmlformats-package.core-properties+xml")]
    rels = [("rId1", "styles", "styles.xml", False), ("rId2", "settings", "settings.xml", False)]
    return [
        ("[Content_Types].xml", s.content_types(overrides)),
        ("_rels/.rels", s.PACKAGE_RELS),
        ("word/document.xml", document),
        ("word/_rels/document.xml.rels", s.relationships(rels)),
        ("word/styles.xml", s.styles_xml("Liberation Serif")),
        ("word/settings.xml", settings),
        ("docProps/core.xml", s.core_xml("Protected memo", "Penlark", "en-US")),
    ]


def encrypt(source, target):
    tool = os.environ.get("OFFICECRYPTO_TOOL")
    if not tool:
        sys.exit("set OFFICECRYPTO_TOOL to the directory where officecrypto-tool is installed")
    script = ("const c = require('officecrypto-tool'); const fs = require('fs');"
              "fs.writeFileSync(process.argv[2], c.encrypt(fs.readFileSync(process.argv[1]),"
              f" {{password: '{PASSWORD}'}}));")
    env = dict(os.environ, NODE_PATH=os.path.join(tool, "node_modules"))
    subprocess.run(["node", "-e", script, source, target], check=True, env=env)
    with open(target, "rb") as encrypted:
        office = msoffcrypto.OfficeFile(encrypted)
        office.load_key(password=PASSWORD)
        plain = io.BytesIO()
        office.decrypt(plain, verify_integrity=True)
    with open(source, "rb") as original:
        if plain.getvalue() != original.read():
            sys.exit(f"{target} does not decrypt back to {source}")


def main():
    protected = os.path.join(HERE, "protected.docx")
    s.write_docx(protected, protected_parts())
    encrypt(protected, os.path.join(HERE, "protected-encrypted.docx"))
    encrypt(os.path.join(os.path.dirname(HERE), "docx", "report.docx"), os.path.join(HERE, "report-encrypted.docx"))


if __name__ == "__main__":
    main()
