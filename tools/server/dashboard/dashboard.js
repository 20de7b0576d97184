// The operator dashboard: reads GET /games/dashboard with the operator's
// token and draws it. The token stays in this tab's sessionStorage, never in
// the address; every text from the server is set as text, never as markup
// (event names come from players' devices).
'use strict';

const tokenKey = 'cannonfall.operatorToken';
const svgNs = 'http://www.w3.org/2000/svg';
const params = new URLSearchParams(location.search);
// ?refresh=SECONDS changes how often the page reads the data again (default 10 s).
const refreshSeconds = Math.min(3600, Math.max(1, Number(params.get('refresh')) || 10));

const $ = (id) => document.getElementById(id);

function setText(id, value) {
  $(id).textContent = String(value);
}

function svgElement(name, attributes, text) {
  const element = document.createElementNS(svgNs, name);
  for (const [key, value] of Object.entries(attributes)) element.setAttribute(key, String(value));
  if (text !== undefined) element.textContent = String(text);
  return element;
}

// Bars of reports and players for each bucket, oldest on the left.
function drawBuckets(container, buckets) {
  container.replaceChildren();
  if (buckets.length === 0) {
    container.textContent = 'no reports yet';
    return;
  }
  const width = 600;
  const height = 180;
  const bottom = 150;
  const left = 36;
  const highest = Math.max(1, ...buckets.map((b) => Math.max(b.reports, b.players)));
  const slot = (width - left) / buckets.length;
  const bar = Math.max(1, Math.min(24, slot * 0.4));
  const svg = svgElement('svg', { viewBox: `0 0 ${width} ${height}`, role: 'img' });
  svg.append(svgElement('line', { x1: left, y1: bottom, x2: width, y2: bottom, stroke: '#99a' }));
  svg.append(svgElement('text', { x: left - 4, y: 12, 'text-anchor': 'end', 'font-size': 11 }, highest));
  svg.append(svgElement('text', { x: left - 4, y: bottom, 'text-anchor': 'end', 'font-size': 11 }, 0));
  buckets.forEach((bucket, i) => {
    const x = left + i * slot + slot * 0.1;
    for (const [series, offset] of [['reports', 0], ['players', bar]]) {
      const h = ((bottom - 16) * bucket[series]) / highest;
      const rect = svgElement('rect', { class: series, x: x + offset, y: bottom - h, width: bar, height: h });
      rect.append(svgElement('title', {}, `${bucket.start}: ${bucket[series]} ${series}`));
      svg.append(rect);
    }
  });
  const first = buckets[0].start;
  const last = buckets[buckets.length - 1].start;
  svg.append(svgElement('text', { x: left, y: bottom + 16, 'font-size': 11 }, first));
  if (last !== first) svg.append(svgElement('text', { x: width, y: bottom + 16, 'text-anchor': 'end', 'font-size': 11 }, last));
  container.append(svg);
}

// One bar a level, as long as the share of players who reached it.
function drawFunnel(container, funnel) {
  container.replaceChildren();
  if (funnel.length === 0) {
    container.textContent = 'no level reached yet';
    return;
  }
  const width = 600;
  const row = 18;
  const left = 70;
  const most = Math.max(1, ...funnel.map((step) => step.players));
  const svg = svgElement('svg', { viewBox: `0 0 ${width} ${funnel.length * row + 4}`, role: 'img' });
  funnel.forEach((step, i) => {
    const y = i * row + 2;
    const length = ((width - left - 50) * step.players) / most;
    const group = svgElement('g', { 'data-level': step.level });
    group.append(svgElement('text', { x: left - 6, y: y + 12, 'text-anchor': 'end', 'font-size': 12 }, `level ${step.level}`));
    group.append(svgElement('rect', { class: 'funnel', x: left, y, width: Math.max(1, length), height: row - 4 }));
    group.append(svgElement('text', { class: 'players-count', x: left + length + 6, y: y + 12, 'font-size': 12 }, step.players));
    svg.append(group);
  });
  container.append(svg);
}

function fillTable(body, rows) {
  body.replaceChildren();
  for (const [name, count, key] of rows) {
    const tr = document.createElement('tr');
    tr.dataset.key = key;
    const nameCell = document.createElement('td');
    nameCell.textContent = name;
    const countCell = document.createElement('td');
    countCell.className = 'count';
    countCell.textContent = String(count);
    tr.append(nameCell, countCell);
    body.append(tr);
  }
}

// The summary's analytics count is a number; a map of counts is summed.
function totalOf(value) {
  if (typeof value === 'number') return value;
  return Object.values(value || {}).reduce((sum, count) => sum + count, 0);
}

function render(data) {
  const summary = data.summary;
  setText('players', summary.players);
  setText('reports', summary.reports);
  setText('max-level', summary.max_level);
  setText('analytics-events', totalOf(summary.analytics_events));
  setText('rewarded-videos', data.rewarded_videos);
  setText('interstitials', data.interstitials);
  const consent = data.consent;
  const answered = consent.accepted + consent.declined;
  setText('consent-rate', answered > 0 ? `${(consent.accept_rate * 100).toFixed(1)} %` : '–');
  setText('consent-counts', `consent accepted (${consent.accepted} accepted, ${consent.declined} declined)`);
  drawBuckets($('per-hour'), data.per_hour);
  drawBuckets($('per-day'), data.per_day);
  drawFunnel($('level-funnel'), data.level_funnel);
  const levels = Object.entries(summary.levels).sort((a, b) => Number(a[0]) - Number(b[0]));
  fillTable($('levels'), levels.map(([level, count]) => [level, count, level]));
  const events = Object.entries(data.analytics_events).sort((a, b) => b[1] - a[1] || (a[0] < b[0] ? -1 : 1));
  fillTable($('events'), events.map(([name, count]) => [name, count, name]));
}

function askForToken(why) {
  $('token-why').textContent = why;
  $('token-panel').hidden = false;
  $('token-input').focus();
}

let loading = false;

async function load() {
  if (loading) return;
  loading = true;
  try {
    const token = sessionStorage.getItem(tokenKey);
    const headers = token ? { Authorization: `Bearer ${token}` } : {};
    const gameId = $('game-id').value.trim();
    const query = gameId ? `?game_id=${encodeURIComponent(gameId)}` : '';
    const response = await fetch(`/games/dashboard${query}`, { headers, cache: 'no-store' });
    if (response.status === 401) {
      sessionStorage.removeItem(tokenKey);
      setText('status', 'token needed');
      askForToken(token ? 'That token was refused. Enter the operator token.' : 'The server asks for the operator token.');
      return;
    }
    if (response.status === 403) {
      setText('status', 'refused: the server answers the data to its own machine only');
      return;
    }
    if (!response.ok) {
      setText('status', `the server answered ${response.status}`);
      return;
    }
    render(await response.json());
    $('token-panel').hidden = true;
    setText('status', `updated ${new Date().toLocaleTimeString()}, every ${refreshSeconds} s`);
  } catch (error) {
    setText('status', `cannot reach the server (${error.message})`);
  } finally {
    loading = false;
  }
}

$('token-form').addEventListener('submit', (event) => {
  event.preventDefault();
  sessionStorage.setItem(tokenKey, $('token-input').value.trim());
  $('token-input').value = '';
  load();
});
$('forget-token').addEventListener('click', () => {
  sessionStorage.removeItem(tokenKey);
  load();
});
$('refresh').addEventListener('click', load);
$('game-id').addEventListener('change', load);
$('game-id').value = params.get('game_id') || '';

load();
setInterval(load, refreshSeconds * 1000);
