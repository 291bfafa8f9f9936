"""Writes one letter per recipient of a CSV file (FirstName, LastName,
Company, Town) into one PDF with reportlab, each on its own A4 page.

usage: write_letters.py RECIPIENTS.csv OUT.pdf
"""
import csv
import sys

from reportlab.lib.pagesizes import A4
from reportlab.pdfgen import canvas

PARAGRAPH = ("The committee met on Tuesday and agreed on the schedule for the spring newsletter. "
             "Please send your articles before the end of the month; late pieces go into the next issue.")


def main():
    source, target = sys.argv[1], sys.argv[2]
    pdf = canvas.Canvas(target, pagesize=A4)
    width, height = A4
    with open(source, newline="", encoding="utf-8") as f:
        for row in csv.DictReader(f):
            text = pdf.beginText(72, height - 72)
            text.setFont("Helvetica", 11)
            text.textLine(f"{row['FirstName']} {row['LastName']}")
            text.textLine(row["Company"])
            text.textLine(row["Town"])
            text.textLine("")
            text.textLine(f"Dear {row['FirstName']},")
            text.textLine("")
            for _ in range(6):
                words, line = PARAGRAPH.split(), ""
                for w in words:
                    if pdf.stringWidth(line + " " + w, "Helvetica", 11) > width - 144:
                        text.textLine(line)
                        line = w
                    else:
                        line = (line + " " + w).strip()
                text.textLine(line)
                text.textLine("")
            text.textLine(f"Kind regards from {row['Company']}")
            pdf.drawText(text)
            pdf.showPage()
    pdf.save()


if __name__ == "__main__":
    main()
