// The page's address as the game's command line: ?autoplay&seconds=60&seed=1
// is --autoplay --seconds 60 --seed 1, read by the program's own parser, so
// a bad value gets the desktop's message. With autoplay and a length the
// run is headless (--headless comes first).
//
// A link shared on a social site, in a mail or through an ad comes back
// with the site's tracking parameters added (?fbclid=..., ?utm_source=...).
// They are no options of ours and would stop the game with "unknown
// option", so the names below are left out, and the page says once which
// it left out. Every other name is an option, a wrong one still an error.
//
// Part of the page's script (a --pre-js before pre.js) and, for
// headless.js and the checks under node, a module.
var cannonfallAddress = (function () {
  var trackingNames = [
    'fbclid',                   // Facebook, Messenger
    'gclid', 'gclsrc', 'dclid', 'gbraid', 'wbraid', '_ga', '_gl', // Google Ads and Analytics
    'msclkid',                  // Microsoft Advertising
    'twclid',                   // X (Twitter)
    'ttclid',                   // TikTok
    'li_fat_id',                // LinkedIn
    'igshid',                   // Instagram
    'yclid',                    // Yandex
    'mc_cid', 'mc_eid',         // Mailchimp
  ];
  var trackingPrefix = 'utm_';  // utm_source, utm_medium, utm_campaign, ...

  function isTracking(name) {
    return name.indexOf(trackingPrefix) === 0 || trackingNames.indexOf(name) >= 0;
  }

  // { args, headless, ignored }: the options of `search` (location.search),
  // and the tracking parameters left out, in their order.
  function read(search) {
    var params = new URLSearchParams(search);
    var args = [];
    var ignored = [];
    var options = {};
    params.forEach(function (value, name) {
      if (isTracking(name)) {
        if (ignored.indexOf(name) < 0) ignored.push(name);
        return;
      }
      options[name] = true;
      args.push('--' + name);
      if (value !== '') args.push(value);
    });
    var headless = !!options.autoplay && (!!options.seconds || !!options.frames);
    if (headless) args.unshift('--headless');
    return { args: args, headless: headless, ignored: ignored };
  }

  // The one line that says what was left out; '' when nothing was.
  function ignoredNote(ignored) {
    return ignored.length ? 'Cannonfall ignores the link\'s tracking parameters: ' + ignored.join(', ') : '';
  }

  return { trackingNames: trackingNames, trackingPrefix: trackingPrefix, isTracking: isTracking, read: read,
    ignoredNote: ignoredNote };
})();
if (typeof module === 'object' && module && typeof window === 'undefined') module.exports = cannonfallAddress;
