-- Monthly revenue per customer (Transact-SQL)
declare @from datetime, @to datetime
select @from = '2024-01-01', @to = dateadd(month, 1, @from)

/* customers with orders in the month */
select c.[customer id], c."name", sum(o.amount) as revenue
from customers c
inner join orders o on o.customer_id = c.[customer id]
where o.created >= @from and o.created < @to
  and c.name not like 'Test%'
group by c.[customer id], c."name"
having sum(o.amount) > 1000.50
order by revenue desc
go

if object_id('tempdb..#totals') is not null drop table #totals
create table #totals (id int primary key, total money null)
insert into #totals values (1, 12.5)
print 'It''s done'
go
