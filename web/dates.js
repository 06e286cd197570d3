// SPDX-License-Identifier: MIT
// Date texts in the browser's culture, through Intl: the long date, and the culture's own date
// forms (with or without a time of day) read back, so the page needs no date library of its own.
var arrowguardDates = (function () {
  var styles = ["full", "long", "medium", "short"];
  var times = [undefined, "short", "medium"];
  var sample = new Date(Date.UTC(2026, 11, 23, 18, 35, 24));
  var cache = {};

  function space(s) { return s.replace(/[\s\u00a0\u202f]+/g, " "); }

  function formatter(locale, dateStyle, timeStyle) {
    var o = { dateStyle: dateStyle, timeZone: "UTC", calendar: "gregory", numberingSystem: "latn" };
    if (timeStyle) o.timeStyle = timeStyle;
    return new Intl.DateTimeFormat(locale, o);
  }

  // The names a text part may take in this form: month and weekday names, the day periods.
  function names(f, type) {
    var out = [], i, d;
    var count = type === "month" ? 12 : type === "weekday" ? 7 : 2;
    for (i = 0; i < count; i++) {
      d = type === "month" ? new Date(Date.UTC(2026, i, 1, 12)) :
          type === "weekday" ? new Date(Date.UTC(2026, 11, 20 + i, 12)) :
          new Date(Date.UTC(2026, 11, 23, i ? 15 : 3));
      var p = f.formatToParts(d).find(function (x) { return x.type === type; });
      out.push(p ? space(p.value) : "");
    }
    return out;
  }

  function forms(locale) {
    if (cache[locale]) return cache[locale];
    var list = [];
    styles.forEach(function (ds) {
      times.forEach(function (ts) {
        var f;
        try { f = formatter(locale, ds, ts); } catch (e) { return; }
        var parts = f.formatToParts(sample).map(function (p) { return { type: p.type, value: space(p.value) }; });
        var form = { parts: parts, names: {} };
        parts.forEach(function (p) {
          if ((p.type === "month" && !/^\d+$/.test(p.value)) || p.type === "weekday" || p.type === "dayPeriod")
            form.names[p.type] = names(f, p.type);
        });
        list.push(form);
      });
    });
    return (cache[locale] = list);
  }

  // [year, month, day, hour, minute, second] when the whole text is in this form, else null.
  function read(form, text) {
    var pos = 0, v = { year: 0, month: 0, day: 0, hour: 0, minute: 0, second: 0 }, pm = -1;
    for (var i = 0; i < form.parts.length; i++) {
      var p = form.parts[i], rest = text.slice(pos), m;
      if (p.type === "literal") {
        if (!rest.startsWith(p.value)) return null;
        pos += p.value.length;
      } else if (form.names[p.type]) {
        var list = form.names[p.type], best = -1;
        list.forEach(function (n, k) { if (n && rest.startsWith(n) && (best < 0 || n.length > list[best].length)) best = k; });
        if (best < 0) return null;
        pos += list[best].length;
        if (p.type === "month") v.month = best + 1;
        if (p.type === "dayPeriod") pm = best;
      } else if ((m = /^\d{1,4}/.exec(rest))) {
        if (p.type in v) v[p.type] = parseInt(m[0], 10);
        pos += m[0].length;
      } else {
        return null;
      }
    }
    if (pos !== text.length) return null;
    if (pm >= 0) v.hour = (v.hour % 12) + (pm ? 12 : 0);
    return [v.year, v.month, v.day, v.hour, v.minute, v.second];
  }

  return {
    culture: function () {
      var l = (typeof navigator !== "undefined" && navigator.language) || "en-US";
      return l.replace(/-/g, "_");
    },
    longDate: function (locale, y, m, d) {
      var date = new Date(Date.UTC(2000, m - 1, d, 12));
      date.setUTCFullYear(y);
      return space(formatter(locale, "full").format(date));
    },
    parse: function (locale, text) {
      text = space(text);
      var all = forms(locale);
      for (var i = 0; i < all.length; i++) {
        var r = read(all[i], text);
        if (r) return r;
      }
      return null;
    }
  };
})();
