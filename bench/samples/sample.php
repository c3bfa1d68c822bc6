<!DOCTYPE html>
<html>
<head><title>Orders</title></head>
<body>
<h1>Open orders</h1>
<?php
// Lists the open orders of a customer.
$customer = isset($_GET['id']) ? (int)$_GET['id'] : 0;
$orders = array();
foreach (load_orders($customer) as $order) {
    if ($order['status'] !== "closed") {
        $orders[] = $order; # keep it
    }
}
/* one row per order */
function row($o) {
    return sprintf("<tr><td>%d</td><td>%s</td></tr>", $o['id'], htmlspecialchars($o['name']));
}
?>
<table>
<? foreach ($orders as $o) { echo row($o); } ?>
</table>
<p class="note">Total: <?php echo count($orders); ?> orders</p>
</body>
</html>
