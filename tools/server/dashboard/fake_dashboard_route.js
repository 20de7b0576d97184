// A stand-in for GET /games/dashboard while the server has no such route:
// a proxy in front of the real server that answers everything else from it
// and makes the dashboard's data from what the real server lists (the
// summary, the reports) and from the analytics batches it passes on.
'use strict';
const http = require('node:http');

function bucketsOf(reports, keyOf) {
  const buckets = new Map();
  for (const report of reports) {
    const start = keyOf(report.received_at);
    if (!buckets.has(start)) buckets.set(start, { start, players: new Set(), reports: 0 });
    const bucket = buckets.get(start);
    bucket.players.add(report.gaid);
    bucket.reports += 1;
  }
  return [...buckets.values()]
    .sort((a, b) => (a.start < b.start ? -1 : 1))
    .map((b) => ({ start: b.start, players: b.players.size, reports: b.reports }));
}

function funnelOf(reports) {
  const highest = new Map();
  for (const report of reports) {
    const score = report.pairs.find(([name]) => name === 'score');
    if (!score) continue;
    highest.set(report.gaid, Math.max(highest.get(report.gaid) || 0, Number(score[1])));
  }
  const levels = [...new Set(highest.values())].sort((a, b) => a - b);
  return levels.map((level) => ({ level, players: [...highest.values()].filter((h) => h >= level).length }));
}

async function startFakeDashboardRoute(realOrigin) {
  const events = {};
  const count = (names) => names.reduce((sum, name) => sum + (events[name] || 0), 0);

  async function dashboard(request, url) {
    const headers = request.headers.authorization ? { authorization: request.headers.authorization } : {};
    const gameId = url.searchParams.get('game_id');
    const reportsAnswer = await fetch(`${realOrigin}/games/reports?limit=10000`, { headers });
    if (!reportsAnswer.ok) return { status: reportsAnswer.status, body: await reportsAnswer.text() };
    const reports = (await reportsAnswer.json()).filter((r) => gameId === null || r.game_id === gameId);
    const query = gameId === null ? '' : `?game_id=${encodeURIComponent(gameId)}`;
    const summary = await (await fetch(`${realOrigin}/games/summary${query}`)).json();
    const accepted = count(['consent_accepted']);
    const declined = count(['consent_declined']);
    return {
      status: 200,
      body: JSON.stringify({
        summary,
        per_hour: bucketsOf(reports, (at) => `${at.slice(0, 13)}:00:00Z`),
        per_day: bucketsOf(reports, (at) => at.slice(0, 10)),
        level_funnel: funnelOf(reports),
        analytics_events: events,
        rewarded_videos: count(['video_request_money', 'video_request_boost', 'video_request_tap']),
        interstitials: count(['interstitial_request ', 'interstitial_request']),
        consent: { accepted, declined, accept_rate: accepted + declined > 0 ? accepted / (accepted + declined) : 0 },
      }),
    };
  }

  const server = http.createServer(async (request, response) => {
    const chunks = [];
    for await (const chunk of request) chunks.push(chunk);
    const body = Buffer.concat(chunks);
    const url = new URL(request.url, 'http://front');
    try {
      if (request.method === 'GET' && url.pathname === '/games/dashboard') {
        const answer = await dashboard(request, url);
        response.writeHead(answer.status, { 'content-type': 'application/json' });
        return response.end(answer.body);
      }
      const headers = { ...request.headers };
      delete headers.host;
      delete headers.connection;
      delete headers['content-length'];
      delete headers['transfer-encoding'];
      const answer = await fetch(`${realOrigin}${request.url}`, {
        method: request.method,
        headers,
        body: ['GET', 'HEAD'].includes(request.method) ? undefined : body,
      });
      if (request.method === 'POST' && url.pathname === '/analytics' && answer.ok) {
        for (const line of body.toString('utf8').split('\n')) {
          if (line.trim() === '') continue;
          const name = JSON.parse(line).name;
          events[name] = (events[name] || 0) + 1;
        }
      }
      const passed = {};
      for (const name of ['content-type', 'content-security-policy', 'www-authenticate', 'cache-control'])
        if (answer.headers.get(name)) passed[name] = answer.headers.get(name);
      response.writeHead(answer.status, passed);
      response.end(Buffer.from(await answer.arrayBuffer()));
    } catch (error) {
      response.writeHead(502, { 'content-type': 'text/plain' });
      response.end(String(error));
    }
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return { origin: `http://127.0.0.1:${server.address().port}`, close: () => server.close() };
}

module.exports = { startFakeDashboardRoute };
