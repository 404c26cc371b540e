/*
 * Toolbar glyphs painted in code. Each public function hands a painting lambda to Draw, which
 * supplies a transparent, antialiased pixmap sized for the screen's pixel ratio. The two
 * controller glyphs share Controller for the device and Arrow for the direction, and differ only
 * in the arrow's ends and colour. Coordinates are logical, and most edges sit on half units so
 * that a 1-unit pen covers whole pixels.
 */
#include "resources/glyphs.h"

#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <functional>

namespace alvo::glyphs {

namespace {

QPixmap Draw(const std::function<void(QPainter&)>& paint) {
  // Without a QGuiApplication the ratio is 1. The pixmap holds kSize times the ratio in device
  // pixels, and setting the ratio lets the painter work in kSize logical units either way.
  const qreal ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
  QPixmap pixmap(QSize(kSize, kSize) * ratio);
  pixmap.setDevicePixelRatio(ratio);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  paint(painter);
  return pixmap;
}

// The controller: a dark box with its GSM antenna and three lamps.
void Controller(QPainter& p) {
  p.setPen(QPen(QColor(40, 40, 48), 1.6, Qt::SolidLine, Qt::RoundCap));
  // The antenna rises from the body's top edge at y 7.5 to y 1.5, with a ball at its tip.
  p.drawLine(QPointF(22.5, 7), QPointF(22.5, 1.5));
  p.setBrush(QColor(40, 40, 48));
  p.drawEllipse(QPointF(22.5, 1.8), 1.3, 1.3);

  QLinearGradient body(0, 7, 0, 18);
  body.setColorAt(0, QColor(96, 108, 128));
  body.setColorAt(1, QColor(52, 60, 76));
  p.setPen(QPen(QColor(30, 34, 44), 1));
  p.setBrush(body);
  p.drawRoundedRect(QRectF(3.5, 7.5, 25, 11), 2, 2);

  const QColor lamps[] = {QColor(80, 230, 90), QColor(250, 200, 40), QColor(240, 70, 60)};
  p.setPen(Qt::NoPen);
  for (int i = 0; i < 3; ++i) {
    p.setBrush(lamps[i]);
    // Lamps sit at x 8, 12.5 and 17 on the body's middle line.
    p.drawEllipse(QPointF(8 + 4.5 * i, 13), 1.6, 1.6);
  }
  p.setBrush(QColor(200, 208, 220));
  p.drawRect(QRectF(20, 11.5, 6, 3));
}

// A broad vertical arrow between y0 and y1, pointing to y1.
void Arrow(QPainter& p, qreal y0, qreal y1, const QColor& fill) {
  const qreal dir = y1 > y0 ? 1 : -1;
  // The head is 7 units long at the y1 end. With y0 19.5 and y1 31, dir is 1, the shaft runs from
  // 19.5 to 24 and the tip is at 31. The shaft is 6 wide around x 16, and the head is 16 wide.
  const qreal head = y1 - dir * 7;
  QPainterPath path;
  path.moveTo(13, y0);
  path.lineTo(19, y0);
  path.lineTo(19, head);
  path.lineTo(24, head);
  path.lineTo(16, y1);
  path.lineTo(8, head);
  path.lineTo(13, head);
  path.closeSubpath();
  p.setPen(QPen(fill.darker(160), 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(fill);
  p.drawPath(path);
}

}  // namespace

QPixmap ReadFromController() {
  return Draw([](QPainter& p) {
    Controller(p);
    Arrow(p, 19.5, 31, QColor(60, 170, 70));
  });
}

QPixmap WriteToController() {
  return Draw([](QPainter& p) {
    Controller(p);
    // Reversed ends make dir -1: the head starts at 26.5 and the tip is at 19.5, one unit below
    // the body's bottom edge at 18.5.
    Arrow(p, 31, 19.5, QColor(235, 130, 30));
  });
}

QPixmap OpenFile() {
  return Draw([](QPainter& p) {
    const QColor edge(150, 100, 20);
    // Back of the folder with its tab.
    QPainterPath back;
    back.moveTo(2.5, 8);
    back.lineTo(11, 8);
    back.lineTo(13.5, 10.5);
    back.lineTo(26.5, 10.5);
    back.lineTo(26.5, 27.5);
    back.lineTo(2.5, 27.5);
    back.closeSubpath();
    p.setPen(QPen(edge, 1));
    p.setBrush(QColor(230, 175, 60));
    p.drawPath(back);
    // A sheet sticking out.
    p.setBrush(Qt::white);
    p.setPen(QPen(QColor(150, 150, 150), 1));
    p.drawRect(QRectF(6.5, 5.5, 15, 12));
    p.setPen(QPen(QColor(120, 150, 200), 1));
    // Rules fall at y 8.5, 11 and 13.5; 16 fails the test.
    for (qreal y = 8.5; y < 16; y += 2.5) p.drawLine(QPointF(9, y), QPointF(19, y));
    // The open front flap.
    QPainterPath front;
    front.moveTo(6.5, 15.5);
    front.lineTo(30.5, 15.5);
    front.lineTo(26.5, 27.5);
    front.lineTo(2.5, 27.5);
    front.closeSubpath();
    QLinearGradient flap(0, 15, 0, 28);
    flap.setColorAt(0, QColor(255, 220, 110));
    flap.setColorAt(1, QColor(240, 185, 60));
    p.setPen(QPen(edge, 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(flap);
    p.drawPath(front);
  });
}

QPixmap SaveFile() {
  return Draw([](QPainter& p) {
    // A diskette: body, metal shutter and paper label.
    QPainterPath body;
    body.moveTo(3.5, 3.5);
    body.lineTo(25, 3.5);
    // The cut top-right corner runs from (25, 3.5) to (28.5, 7).
    body.lineTo(28.5, 7);
    body.lineTo(28.5, 28.5);
    body.lineTo(3.5, 28.5);
    body.closeSubpath();
    QLinearGradient blue(0, 3, 0, 29);
    blue.setColorAt(0, QColor(70, 120, 200));
    blue.setColorAt(1, QColor(35, 75, 150));
    p.setPen(QPen(QColor(20, 45, 100), 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(blue);
    p.drawPath(body);

    p.setPen(QPen(QColor(110, 110, 120), 1));
    p.setBrush(QColor(205, 210, 218));
    p.drawRect(QRectF(9.5, 3.5, 13, 8));
    p.setBrush(QColor(60, 90, 150));
    p.setPen(Qt::NoPen);
    p.drawRect(QRectF(18, 5, 3, 5));

    p.setPen(QPen(QColor(170, 170, 170), 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(7.5, 16.5, 17, 10));
    p.setPen(QPen(QColor(200, 60, 50), 1));
    p.drawLine(QPointF(9.5, 19.5), QPointF(22.5, 19.5));
    p.setPen(QPen(QColor(150, 150, 160), 1));
    p.drawLine(QPointF(9.5, 22.5), QPointF(22.5, 22.5));
    p.drawLine(QPointF(9.5, 24.5), QPointF(18.5, 24.5));
  });
}

}  // namespace alvo::glyphs
