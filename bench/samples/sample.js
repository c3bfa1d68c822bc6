// Filters a table as the user types.
'use strict';

const table = document.getElementById('orders');
const input = document.querySelector('input[name="filter"]');

/* Rows whose text contains the filter stay visible. */
function applyFilter(text) {
    const pattern = new RegExp(text.replace(/[.*+?^${}()|[\]\\]/g, '\\$&'), 'i');
    let shown = 0;
    for (const row of table.rows) {
        const visible = pattern.test(row.textContent);
        row.style.display = visible ? '' : 'none';
        if (visible) shown++;
    }
    return `${shown} of ${table.rows.length} rows`;
}

input.addEventListener('input', (event) => {
    document.title = applyFilter(event.target.value) + " - Orders";
}, false);
