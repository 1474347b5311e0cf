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

signed.docx: protected.docx with an XML digital signature made by xmlsec1
(RSA-SHA256 over SignedInfo canonicalised with Canonical XML 1.0): its
manifest covers the document, styles, settings and core properties parts by
their bytes and the root relationships through the RelationshipTransform;
the manifest digests are computed here with hashlib and lxml's
canonicaliser, the signature value and the object digest by xmlsec1, which
then verifies the result. A fresh key each run, so other bytes each run.

report.doc and notes.doc: ../docx/report.docx and notes.docx saved by
LibreOffice headless with its "MS Word 97" filter (legacy binary documents).

The tools are for making these files only; the build never needs them:

    apt-get install python3-msoffcrypto-tool xmlsec1 python3-lxml openssl libreoffice-writer-nogui
    npm install --prefix /some/dir officecrypto-tool
    OFFICECRYPTO_TOOL=/some/dir /usr/bin/python3 testdata/protected/make_protected.py
"""

import base64
import hashlib
import io
import os
import subprocess
import sys
import tempfile

import msoffcrypto
from lxml import etree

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


DSIG = "http://www.w3.org/2000/09/xmldsig#"
C14N = "http://www.w3.org/TR/2001/REC-xml-c14n-20010315"
SHA256 = "http://www.w3.org/2001/04/xmlenc#sha256"
MDSSI = "http://schemas.openxmlformats.org/package/2006/digital-signature"
RT = "http://schemas.openxmlformats.org/package/2006/RelationshipTransform"
ORIGIN = "http://schemas.openxmlformats.org/package/2006/relationships/digital-signature/origin"
SIGNATURE = "http://schemas.openxmlformats.org/package/2006/relationships/digital-signature/signature"


def digest(data):
    return base64.b64encode(hashlib.sha256(data).digest()).decode()


def selected_relationships(rels_text, ids):
    """The RelationshipTransform of the relationships with the given Ids."""
    root = etree.fromstring(rels_text.encode())
    out = etree.Element(f"{{{s.PKG_RELS}}}Relationships", nsmap={None: s.PKG_RELS})
    for rel in sorted(root, key=lambda r: r.get("Id")):
        if rel.get("Id") in ids:
            copy = etree.SubElement(out, f"{{{s.PKG_RELS}}}Relationship")
            for name, value in rel.attrib.items():
                copy.set(name, value)
            if copy.get("TargetMode") is None:
                copy.set("TargetMode", "Internal")
    return etree.tostring(out, method="c14n")


def signature_template(parts):
    types = {"word/document.xml": s.CT_MAIN + "document.main+xml", "word/styles.xml": s.CT_MAIN + "styles+xml",
             "word/settings.xml": s.CT_MAIN + "settings+xml",
             "docProps/core.xml": "application/vnd.openxmlformats-package.core-properties+xml"}
    texts = dict(parts)
    refs = "".join(
        f'<Reference URI="/{name}?ContentType={kind}"><DigestMethod Algorithm="{SHA256}"/>'
        f"<DigestValue>{digest(texts[name].encode())}</DigestValue></Reference>" for name, kind in types.items())
    rels = selected_relationships(texts["_rels/.rels"], {"rId1"})
    refs += (f'<Reference URI="/_rels/.rels?ContentType=application/vnd.openxmlformats-package.relationships+xml">'
             f'<Transforms><Transform Algorithm="{RT}"><mdssi:RelationshipReference xmlns:mdssi="{MDSSI}" '
             f'SourceId="rId1"/></Transform><Transform Algorithm="{C14N}"/></Transforms>'
             f'<DigestMethod Algorithm="{SHA256}"/><DigestValue>{digest(rels)}</DigestValue></Reference>')
    return (f'<?xml version="1.0" encoding="UTF-8"?>\n<Signature xmlns="{DSIG}" Id="idPackageSignature">'
            f'<SignedInfo><CanonicalizationMethod Algorithm="{C14N}"/>'
            '<SignatureMethod Algorithm="http://www.w3.org/2001/04/xmldsig-more#rsa-sha256"/>'
            '<Reference Type="http://www.w3.org/2000/09/xmldsig#Object" URI="#idPackageObject">'
            f'<Transforms><Transform Algorithm="{C14N}"/></Transforms><DigestMethod Algorithm="{SHA256}"/>'
            "<DigestValue/></Reference></SignedInfo><SignatureValue/><KeyInfo><X509Data/></KeyInfo>"
            f'<Object Id="idPackageObject"><Manifest>{refs}</Manifest><SignatureProperties>'
            '<SignatureProperty Id="idSignatureTime" Target="#idPackageSignature">'
            f'<mdssi:SignatureTime xmlns:mdssi="{MDSSI}"><mdssi:Format>YYYY-MM-DDThh:mm:ssTZD</mdssi:Format>'
            "<mdssi:Value>2026-12-01T09:00:00Z</mdssi:Value></mdssi:SignatureTime></SignatureProperty>"
            "</SignatureProperties></Object></Signature>")


def sign(parts, target):
    with tempfile.TemporaryDirectory() as work:
        key, cert = os.path.join(work, "key.pem"), os.path.join(work, "cert.pem")
        subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", cert,
                        "-days", "3650", "-subj", "/C=RU/O=Penlark Test/CN=Sample Signer"], check=True,
                       capture_output=True)
        template, signed = os.path.join(work, "template.xml"), os.path.join(work, "signed.xml")
        with open(template, "w", encoding="utf-8") as out:
            out.write(signature_template(parts))
        subprocess.run(["xmlsec1", "--sign", "--ignore-manifests", "--privkey-pem", f"{key},{cert}", "--id-attr:Id", "Object",
                        "--output", signed, template], check=True)
        subprocess.run(["xmlsec1", "--verify", "--ignore-manifests", "--trusted-pem", cert, "--id-attr:Id", "Object", signed],
                       check=True, capture_output=True)
        with open(signed, encoding="utf-8") as source:
            signature = source.read()
    texts = dict(parts)
    texts["_rels/.rels"] = texts["_rels/.rels"].replace(
        "</Relationships>", f'<Relationship Id="rId9" Type="{ORIGIN}" Target="_xmlsignatures/origin.sigs"/>'
                            "</Relationships>")
    texts["[Content_Types].xml"] = texts["[Content_Types].xml"].replace(
        "<Override", '<Default Extension="sigs" ContentType="application/vnd.openxmlformats-package.digital-signature-'
                     'origin"/><Override PartName="/_xmlsignatures/sig1.xml" ContentType="application/vnd.openxmlformats'
                     '-package.digital-signature-xmlsignature+xml"/><Override', 1)
    texts["_xmlsignatures/origin.sigs"] = ""
    texts["_xmlsignatures/_rels/origin.sigs.rels"] = s.relationships([("rId1", SIGNATURE, "sig1.xml", False)])
    texts["_xmlsignatures/sig1.xml"] = signature
    s.write_docx(target, list(texts.items()))


def save_as_word97(sources):
    with tempfile.TemporaryDirectory() as profile:
        subprocess.run(["soffice", "--headless", "--norestore", f"-env:UserInstallation=file://{profile}",
                        "--convert-to", "doc:MS Word 97", "--outdir", HERE, *sources], check=True,
                       capture_output=True)


def main():
    protected = os.path.join(HERE, "protected.docx")
    s.write_docx(protected, protected_parts())
    encrypt(protected, os.path.join(HERE, "protected-encrypted.docx"))
    encrypt(os.path.join(os.path.dirname(HERE), "docx", "report.docx"), os.path.join(HERE, "report-encrypted.docx"))
    sign(protected_parts(), os.path.join(HERE, "signed.docx"))
    samples = os.path.join(os.path.dirname(HERE), "docx")
    save_as_word97([os.path.join(samples, "report.docx"), os.path.join(samples, "notes.docx")])


if __name__ == "__main__":
    main()
